#pragma once
// The reference of every field a content file may hold (docs/CONTENT_FIELDS.md), written from the
// loaders' field tables and the registered components: `cardsmith content-fields` prints it.
#include <string>

namespace cs {

std::string ContentFieldReference();

}  // namespace cs
