// The settings file's number forms on any text, and the written forms of any number.
#include <cmath>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "settings/value_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int32_t number = input.Take<int32_t>();
    const float real = input.Take<float>();
    const std::wstring text = input.RestAsText();
    if (text.size() > 1 << 16) return 0;

    const int32_t read = ParseIniInt(text.c_str());
    FUZZ_CHECK(ParseIniInt(FormatIniInt(read).Chars()) == read);
    FUZZ_CHECK(ParseIniInt(FormatIniInt(number).Chars()) == number);
    const double decimal = ParseDecimal(text.c_str());
    const float narrowed = DecimalToFloat(decimal);
    if (std::isfinite(narrowed)) FormatIniFloat(narrowed);
    const WideString written = FormatIniFloat(real);
    if (std::isfinite(real)) FUZZ_CHECK(written.Length() > 0);
    return 0;
}
