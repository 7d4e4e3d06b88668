// QUIVANEL.INI as another program or a damaged disk may leave it: any bytes, any line ends.
#include <cstdint>
#include <cstdio>

#include "config/suite_config_file.h"
#include "platform/text/integer_text.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quivanel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer; an empty file is a seed of its own.
    static char empty = 0;
    std::FILE* stream = size ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : fmemopen(&empty, 1, "rb");
    if (!stream) return 0;
    config::SuiteConfig loaded;
    try {
        config::readConfiguration(stream, "QUIVANEL.INI", loaded);
    } catch (const text::IntegerConversionError&) {
        // A colour that is not a number: reported to the user, the settings before it kept.
    }
    std::fclose(stream);
    for (const config::Setting& setting : config::kSettings)
        if (setting.kind == config::SettingKind::FixedText)
            fuzz::require((loaded.*setting.text).size() <= setting.capacity, "a setting holds at most its capacity");
    return 0;
}
