// Test names for the rows of parameterised case tables, so that a failing
// line in CI says which case it is instead of "/7". GoogleTest accepts only
// ASCII letters, digits and "_" in a name, while cases are often described
// in Chinese or known only by their values; these generators make a valid,
// unique name of either. What a case prints (its PrintTo) stays with its
// struct, beside the table.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace casenames {

// `text` as a name: ASCII letters and digits kept, every run of anything
// else (blanks, punctuation, Chinese) one "_", none at either end.
inline std::string identifier(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
            if (gap && !name.empty())
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// For tables whose cases carry a `name`.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return identifier(info.param.name);
    }
};

// For tables whose cases are told apart by a text made of their key fields
// (`key(case)`, unique within the table).
template <typename Key>
struct KeyName {
    Key key;
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return identifier(key(info.param));
    }
};

// For tables of values, where two cases may differ only in a sign, a blank
// or a Chinese character: the row's position first, then the leading ASCII
// words of `key(case)`, cut at a word end to keep a list of names readable
// ("empty" or "other" when the text holds no such word).
template <typename Key>
struct NumberedName {
    Key key;
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        constexpr std::size_t longest = 40;
        const std::string text(key(info.param));
        std::string words = identifier(text);
        if (words.size() > longest) {
            const std::size_t end = words.rfind('_', longest);
            words.resize(end == std::string::npos ? longest : end);
        }
        if (words.empty())
            words = text.empty() ? "empty" : "other";
        return std::to_string(info.index) + "_" + words;
    }
};

} // namespace casenames
