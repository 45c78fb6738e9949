/*
 * Steps over NBT payloads in a BoundedReader without keeping them. NbtCount reads a 4-byte count
 * of elements and checks that the bytes left can hold them. SkipNbtPayload steps over one payload
 * of a given type and calls itself for the elements of lists and compounds. Broken rules go to the
 * reader's Break, and bytes that run out leave it Failed.
 */
#include "formats/nbt.h"

namespace terrafix {

namespace {

// Payload bytes of the types of fixed width; 0 for the others, which the switch below handles.
size_t FixedSize(uint8_t type) {
  switch (type) {
    case TagByte: return 1;
    case TagShort: return 2;
    case TagInt: case TagFloat: return 4;
    case TagLong: case TagDouble: return 8;
    default: return 0;
  }
}

}  // namespace

uint64_t NbtCount(BoundedReader& r, uint64_t size) {
  const uint64_t n = r.Number(4);
  if (n > 0x7FFFFFFF) r.Break("a list or an array of a negative length");
  // A size of 0 skips the room check, as for a list of End tags, whose elements take no bytes.
  if (size > 0 && !r.Has(n * size)) r.Failed = true;
  // Once failed it returns 0, so the caller skips nothing further.
  return r.Failed ? 0 : n;
}

void SkipNbtPayload(BoundedReader& r, uint8_t type, int depth) {
  if (depth > NbtMaxDepth) {
    static_assert(NbtMaxDepth == 64, "the text below names the depth");
    r.Break("tags nested deeper than 64");
    return;
  }
  if (size_t size = FixedSize(type)) return r.Skip(size);
  switch (type) {
    case TagByteArray: r.Skip(NbtCount(r, 1)); return;
    case TagString: r.Skip(r.Number(2)); return;
    case TagIntArray: r.Skip(NbtCount(r, 4) * 4); return;
    case TagLongArray: r.Skip(NbtCount(r, 8) * 8); return;
    case TagList: {
      const uint8_t element = static_cast<uint8_t>(r.Number(1));
      // Each element takes a byte at least, but an End element none: a list of them must be empty.
      const uint64_t count = NbtCount(r, element == TagEnd ? 0 : 1);
      if (element == TagEnd && count > 0) r.Break("a list of End tags that is not empty");
      // Stops at the first failure, so a large count in a broken file is not walked to its end.
      for (uint64_t i = 0; i < count && !r.Failed; ++i) SkipNbtPayload(r, element, depth + 1);
      return;
    }
    case TagCompound:
      for (;;) {
        const uint8_t tag = static_cast<uint8_t>(r.Number(1));
        // A compound ends at its End tag, or wherever the bytes run out.
        if (r.Failed || tag == TagEnd) return;
        r.ShortText();
        SkipNbtPayload(r, tag, depth + 1);
      }
    default:  // a type of none, unless the bytes ended before it
      if (!r.Failed) r.Break("a tag of no known type");
      r.Failed = true;
  }
}

}  // namespace terrafix
