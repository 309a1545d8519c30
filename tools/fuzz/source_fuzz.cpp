// Text sources and rule tables of any content compile or fail with messages; what compiles
// decodes back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tg/cod_source.h"
#include "tg/letter_code.h"
#include "tg/text_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::vector<tg::TextItem> texts;
    std::vector<std::string> errors;
    tg::parseTextSource(content, "fuzz.txt", texts, errors);
    std::array<std::string, tg::kTextPackCount> packs;
    // Whatever texts the parser collected are packed even when it reported errors, so the packer
    // also meets the remains of a bad source.
    tg::buildTextPacks(texts, packs, errors);

    std::string cod;
    errors.clear();
    if (tg::compileCodTable(content, "fuzz.ini", cod, errors)) {
        size_t pos = 0;
        while (pos < cod.size()) {
            const size_t end = cod.find("\r\n", pos);
            // Without a further CRLF end is npos, and substr clamps the count to the rest of the
            // text.
            const std::string line = cod.substr(pos, end - pos);
            const size_t eq = line.find('=');
            std::string plain;
            // A nonblank line that is no section heading must hold '=' and a decodable value:
            // "k=gb" passes, as g and b give 6 and 1, the byte 0x61.
            if (!line.empty() && line[0] != '[' && (eq == std::string::npos || !tg::decodeLetterPairs(line.substr(eq + 1), plain)))
                __builtin_trap();
            if (end == std::string::npos) break;
            pos = end + 2;
        }
    }
    return 0;
}
