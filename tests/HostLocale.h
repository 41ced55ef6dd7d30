#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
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
