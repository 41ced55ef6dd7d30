#include "kit/services/UpdateChecker.h"

#include <gtest/gtest.h>

TEST (UpdateChecker, WithoutEndpointOrVersionStartupCheckStartsNoThread)
{
    const struct
    {
        const char* endpoint;
        const char* version;
    } cases[] = {
        { "", "1.3.7" },
        { "https://updates.example.invalid/api/updates/cadrelle.json", "" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        varnik::UpdateChecker checker ({ "cadrelle", "Cadrelle", c.version, c.endpoint, "VARNIK/Cadrelle" });

        checker.checkOnStartup();
        checker.checkOnStartup();

        EXPECT_FALSE (checker.isThreadRunning()) << "endpoint '" << c.endpoint << "', version '" << c.version << "'";
    }
}
