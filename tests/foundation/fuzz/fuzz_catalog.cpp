// Any bytes as a translation catalog: the reader either refuses the file with a reason or
// loads it, and every translation it keeps takes the same printf arguments as its text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char tmpl[] = "/tmp/trevik-fuzz-catalog-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) std::abort();
    return std::string(dir) + "/xx.po";
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string error, warnings;
  if (!LoadTextCatalog(path, &error, &warnings)) {
    if (error.empty() || TextCatalogSize() != 0) std::abort();
    return 0;
  }
  // Look up a few texts the bytes may hold: whatever comes back is printable with the
  // original's arguments.
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("msgid \""); at != std::string::npos;
       at = text.find("msgid \"", at + 1)) {
    const size_t end = text.find('"', at + 7);
    if (end == std::string::npos) break;
    const std::string id = text.substr(at + 7, end - at - 7);
    if (!SameFormatArguments(id.c_str(), Tr(id.c_str()))) std::abort();
  }
  return 0;
}
