#pragma once
// The field codec's declaration alone (field_codec.h has the codecs): for a header that
// specialises it for its own type without reading any field itself.
namespace cs {

// A codec's static members: Kind() names the type in messages, Read(json, out, ctx, at) reports on ctx and
// returns false for a bad value, Write(value, dump) gives what a scene dump writes.
template <class T, class Enable = void>
struct FieldCodec;  // no codec for this type: declare the field with a custom reader

}  // namespace cs
