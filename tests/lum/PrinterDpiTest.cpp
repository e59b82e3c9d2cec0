// The printer's resolution is the printer's own, not the print engine's: run against a print
// server whose default printer's driver says TEST_PRINTER_DPI (with-print-server.sh).

#include <gtest/gtest.h>

#include "lum/Lumbase.h"

namespace {

TEST(PrinterDpi, IsTheDefaultPrintersOwnResolution) {
    const int expected = qEnvironmentVariableIntValue("TEST_PRINTER_DPI");
    if (expected == 0) {
        GTEST_SKIP() << "no test print server";
    }
    EXPECT_EQ(lum::GetPrinterDpi(), expected);
}

}  // namespace
