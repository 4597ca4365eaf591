// libFuzzer target over reading files: whatever the bytes and whichever encoding they are read
// in (found, or one a user picks), the decoded text encodes back to exactly those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<TEncodingChoice>& known = KnownEncodings();
  // The first byte picks the encoding: 0 for the one found, else a known one.
  const size_t pick = data[0] % (known.size() + 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const TDecodedText decoded =
      pick == 0 ? DecodeFile(bytes) : DecodeFileAs(bytes, known[pick - 1].encoding);
  std::string again(BomBytes(decoded.encoding));
  if (decoded.asIs) {
    again.append(bytes.substr(decoded.bomLength));
  } else {
    TTextEncoder encoder(decoded.encoding);
    if (!encoder.Encode(decoded.text, again)) std::abort();
  }
  if (again != bytes) std::abort();
  return 0;
}
