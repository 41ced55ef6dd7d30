#pragma once

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <clocale>
#include <locale>
#include <cwctype>
#include <regex>
#include <string>

/** Runs each test of Base under the locale a host built on GTK puts in force for a Turkish
    user: the C library then raises "i" to a dotted "İ", lowers "I" to a dotless "ı" and writes
    a comma before decimals. A plug-in shares its host's process, so nothing it matches or
    writes may change with it. The locale in force before is restored after each test.

    A machine without the locale fails the test rather than skipping it: scripts/setup
    generates it. Tests of one thread only; the locale is the whole process's.
*/
template <typename Base = ::testing::Test>
class InATurkishHost : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        previous = std::setlocale (LC_ALL, nullptr);

        ASSERT_NE (std::setlocale (LC_ALL, "tr_TR.UTF-8"), nullptr)
            << "The locale tr_TR.UTF-8 is not installed. Run scripts/setup as root, or install the Debian "
               "package locales and run: sudo localedef -i tr_TR -f UTF-8 tr_TR.UTF-8";

        ASSERT_EQ (std::towupper (L'i'), (std::wint_t) 0x130) << "tr_TR.UTF-8 is in force but does not fold as Turkish does";
    }

    void TearDown() override
    {
        std::setlocale (LC_ALL, previous.c_str());
        Base::TearDown();
    }

private:
    std::string previous;
};

/** InATurkishHost with the C++ library's global locale set to the same, as some hosts set it:
    streams, and the number texts juce writes through them (juce::String (double, places),
    juce's JSON writer), then write a comma before decimals. Restored after each test.
*/
template <typename Base = ::testing::Test>
class InATurkishHostAlsoForStreams : public InATurkishHost<Base>
{
protected:
    void SetUp() override
    {
        InATurkishHost<Base>::SetUp();
        previous = std::locale::global (std::locale ("tr_TR.UTF-8"));
        ASSERT_EQ (juce::String (1.5, 2), "1,50") << "the C++ global locale is in force as juce writes through it";
    }

    void TearDown() override
    {
        std::locale::global (previous);
        InATurkishHost<Base>::TearDown();
    }

private:
    std::locale previous;
};

/** A time stamp as the C locale writes ISO 8601: milliseconds after a point, then "Z" or the
    offset from UTC. The files and services that read the product's stamps expect this form.
*/
inline bool isIso8601WithDecimalPoint (const juce::String& stamp)
{
    static const std::regex form (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))");
    return std::regex_match (stamp.toStdString(), form);
}
