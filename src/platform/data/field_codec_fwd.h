#pragma once
// The field codec's declaration alone (field_codec.h has the codecs): for a header that
// specialises it for its own type without reading any field itself.
namespace cs {

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this type: declare the field with a custom reader

}  // namespace cs
