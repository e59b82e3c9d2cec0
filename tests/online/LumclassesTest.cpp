/*
 * Tests lum::TDll, which loads a shared library and looks up its functions, and
 * lum::TDelayShowForm, which shows a form and on Free sleeps for whatever is left of a requested
 * time before destroying it. FakeTicks supplies the tick and sleep functions through TTickClock,
 * so a test sets the time and reads exactly how long was slept.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "lum/Lumclasses.h"

namespace {

TEST(TDll, HoldsALibraryAndFindsItsFunctions) {
    // libm.so.6 is the C math library on glibc systems, and cos(0) = 1 is an exact result to
    // check.
    lum::TDll library("libm.so.6");
    ASSERT_TRUE(library);
    using Cosine = double (*)(double);
    const auto cosine = reinterpret_cast<Cosine>(library.GetProcAddress("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.GetProcAddress("no_such_function_here"), nullptr);
    EXPECT_EQ(library.GetProcAddress(""), nullptr);
}

TEST(TDll, ALibraryThatDoesNotLoadLeavesAnEmptyHolder) {
    // An empty name must behave like a missing library: a false holder whose every lookup returns
    // null.
    for (const char* name : {"no-such-library-anywhere.so", ""}) {
        lum::TDll library(name);
        EXPECT_FALSE(library) << name;
        EXPECT_EQ(library.GetProcAddress("cos"), nullptr) << name;
    }
}

// A tick count that only the test moves; every sleep moves it on by the time slept.
struct FakeTicks {
    std::uint32_t Now = 0;
    std::uint32_t Slept = 0;
    lum::TTickClock Clock() {
        return {[this] { return Now; },
                [this](unsigned int ms) {
                    // Sleeping moves Now on, as real time would, and Slept adds up every sleep.
                    Now += ms;
                    Slept += ms;
                }};
    }
};

TEST(TDelayShowForm, FreeWaitsOnlyForWhatIsLeftOfTheTime) {
    struct Case {
        const char* Name;
        std::uint32_t ShownAt;
        std::uint32_t FreedAfter;
        unsigned long Asked;
        std::uint32_t ExpectedSleep;
    };
    // Expected sleep is Asked minus the time since Show, floored at 0: shown at 1000 and freed at
    // 1500 with 2000 asked leaves 1500. The last case starts 256 ticks below the 32-bit limit, so
    // the end time 0xFFFFFF00 + 1000 wraps, yet 1000 - 100 = 900 must still come out.
    const Case cases[] = {
        {"HalfASecondIn", 1000, 500, 2000, 1500},
        {"AlreadyElapsed", 1000, 3000, 2000, 0},
        {"ZeroMilliseconds", 1000, 0, 0, 0},
        {"TickCounterWraps", 0xFFFFFF00u, 100, 1000, 900},
    };
    for (const Case& c : cases) {
        FakeTicks ticks;
        ticks.Now = c.ShownAt;
        auto* form = new QWidget;
        QPointer<QWidget> watch(form);
        lum::TDelayShowForm delay(form, ticks.Clock());
        delay.Show();
        EXPECT_TRUE(form->isVisible()) << c.Name;
        ticks.Now += c.FreedAfter;
        delay.Free(c.Asked);
        EXPECT_EQ(ticks.Slept, c.ExpectedSleep) << c.Name;
        // Free destroys the form, so the QPointer turns null and Form() returns null.
        EXPECT_TRUE(watch.isNull()) << c.Name;
        EXPECT_EQ(delay.Form(), nullptr) << c.Name;
    }
}

TEST(TDelayShowForm, WithoutShowTheWaitCountsFromConstruction) {
    FakeTicks ticks;
    ticks.Now = 50;
    // Without Show, the time counts from construction at 50: 300 have passed, leaving 700 of 1000.
    lum::TDelayShowForm delay(new QWidget, ticks.Clock());
    ticks.Now += 300;
    delay.Free(1000);
    EXPECT_EQ(ticks.Slept, 700u);
}

TEST(TDelayShowForm, DestroyingTheHolderDestroysTheForm) {
    QPointer<QWidget> watch;
    {
        auto* form = new QWidget;
        watch = form;
        // The holder is built with the default clock, the system tick count, and its destructor
        // must destroy the form.
        lum::TDelayShowForm delay(form);
        delay.Show();
    }
    EXPECT_TRUE(watch.isNull());
}

TEST(TDelayShowForm, WorksWithTheSystemTickCount) {
    lum::TDelayShowForm delay(new QWidget);
    delay.Show();
    // 20 ms keeps the real sleep short.
    delay.Free(20);
    EXPECT_EQ(delay.Form(), nullptr);
}

}  // namespace
