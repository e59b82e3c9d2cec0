/*
 * Tests lum::TItems as a list that owns its pointers: Delete, Remove, Clear and the destructor
 * destroy what they drop, which Tracked::Alive counts. Out-of-range or unknown requests leave the
 * list alone, and GetItem throws std::out_of_range outside it. It also checks the defaults of a
 * new TAlarmData.
 */
#include <gtest/gtest.h>

#include <string>

#include "alarm/AlarmDataFile.h"
#include "lum/Lumclasses.h"

namespace {

// Counts its living instances, so the tests can see what the list destroyed.
struct Tracked {
    explicit Tracked(char name) : Name(name) { ++Alive; }
    ~Tracked() { --Alive; }
    char Name;
    static inline int Alive = 0;
};

std::string Names(const lum::TItems<Tracked>& items) {
    std::string names;
    for (int i = 0; i < items.GetCount(); ++i) {
        names += items.GetItem(i)->Name;
    }
    return names;
}

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Alive is static and shared by every test, so it is reset before the four items "ABCD"
        // are added.
        Tracked::Alive = 0;
        for (char name : std::string("ABCD")) {
            items.Add(new Tracked(name));
        }
    }
    lum::TItems<Tracked> items;
};

TEST_F(ItemsTest, DeleteKeepingOrderClosesTheGap) {
    items.Delete(1, true);
    EXPECT_EQ(Names(items), "ACD");
    EXPECT_EQ(Tracked::Alive, 3);
}

TEST_F(ItemsTest, DeleteWithoutOrderMovesTheLastItemIn) {
    // Without order, the last item fills the gap: deleting B at index 1 moves D there, so "ABCD"
    // becomes "ADC".
    items.Delete(1, false);
    EXPECT_EQ(Names(items), "ADC");
    EXPECT_EQ(Tracked::Alive, 3);
}

TEST_F(ItemsTest, OutOfRangeDeleteAndUnknownRemoveDoNothing) {
    items.Delete(items.GetCount(), true);
    items.Delete(-1, true);
    items.Remove(nullptr, true);
    // A pointer the list never held must leave both the list and that object untouched.
    Tracked stranger('X');
    items.Remove(&stranger, true);
    EXPECT_EQ(Names(items), "ABCD");
}

TEST_F(ItemsTest, RemoveFindsThePointer) {
    items.Remove(items.GetItem(2), true);
    EXPECT_EQ(Names(items), "ABD");
    EXPECT_EQ(Tracked::Alive, 3);
}

TEST_F(ItemsTest, GetItemOutsideTheListThrows) {
    try {
        items.GetItem(items.GetCount());
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        // The exact what() text is checked, not only the exception type.
        EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
    }
    EXPECT_THROW(items.GetItem(-1), std::out_of_range);
}

TEST_F(ItemsTest, ClearDestroysEverythingAndSkipsNullEntries) {
    // A null entry is skipped when clearing. Alive still reaches 0, and clearing an already empty
    // list does nothing.
    items.Add(nullptr);
    items.Clear();
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(Tracked::Alive, 0);
    items.Clear();
    EXPECT_EQ(items.GetCount(), 0);
}

TEST(ItemsLifetime, DestructorDestroysTheItems) {
    Tracked::Alive = 0;
    {
        lum::TItems<Tracked> items;
        items.Add(new Tracked('A'));
        items.Add(new Tracked('B'));
    }
    EXPECT_EQ(Tracked::Alive, 0);
}

TEST(AlarmDataDefaults, NewAlarmIsOnWithHintAndAutoRemoveAndEmptyTexts) {
    const TAlarmData alarm;
    EXPECT_TRUE(alarm.Enabled);
    EXPECT_TRUE(alarm.AutoRemove);
    EXPECT_TRUE(alarm.EnabledHint);
    EXPECT_EQ(alarm.Action, 0);
    EXPECT_EQ(alarm.Type, 0);
    for (const QString& text : {alarm.Date, alarm.Time, alarm.Interval, alarm.Path, alarm.HintText,
                                alarm.Music, alarm.Image}) {
        EXPECT_TRUE(text.isEmpty());
    }
}

}  // namespace
