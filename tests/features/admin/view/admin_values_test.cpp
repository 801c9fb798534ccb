/*
 * Checks the plain values and rules behind the admin screens without widgets or a server: the
 * binding card's contents, the rename rule, the wizard's texts and the limit on loading further
 * pages. Time comes from a manual clock, so the limit is tested to the millisecond without
 * waiting.
 */
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "features/admin/view/widgets/rebind/rebind_texts.h"
#include "features/admin/view/widgets/sections/binding_info.h"

namespace {

TEST(AdminValuesTest, BindingInfoFollowsTheSnapshotAndTheLanguage) {
    // No snapshot and an empty snapshot give the same placeholders, with the last field false for
    // a device that is not bound.
    EXPECT_EQ(BindingInfo::of(nullptr, "en"), (BindingInfo{"VANTO Dudedev", "—", "—", false}));
    auto s = std::make_shared<AppSessionSnapshot>();
    EXPECT_EQ(BindingInfo::of(s, "en"), (BindingInfo{"VANTO Dudedev", "—", "—", false}));
    TenantEntity tenant;
    tenant.companyNameEn = QStringLiteral("Acme Trading");
    tenant.companyNameAr = QStringLiteral("أكمي");
    LocationEntity location;
    location.nameEn = QStringLiteral("Riyadh Branch");
    location.nameAr = QStringLiteral("فرع الرياض");
    s->activeTenant = tenant;
    s->location = location;
    s->deviceName = QStringLiteral("Till 1");
    EXPECT_EQ(BindingInfo::of(s, "en"), (BindingInfo{"Acme Trading", "Riyadh Branch", "Till 1", true}));
    EXPECT_EQ(BindingInfo::of(s, "ar"), (BindingInfo{QStringLiteral("أكمي"), QStringLiteral("فرع الرياض"), "Till 1", true}));
}

TEST(AdminValuesTest, ARenameNeedsANewNonBlankName) {
    struct Case {
        QString field, current;
        bool can;
    };
    // Blanks around the name are ignored but case counts: " Till 1 " equals "Till 1" and is
    // refused, while "till 1" is a new name. The dash is the placeholder for a missing name and is
    // refused too.
    for (const Case& c : {Case{"Till 2", "Till 1", true}, Case{" Till 1 ", "Till 1", false}, Case{"till 1", "Till 1", true},
                          Case{"   ", "—", false}, Case{"—", "—", false}, Case{"", "Till 1", false}})
        EXPECT_EQ(admin_naming::canRename(c.field, c.current), c.can) << c.field.toStdString();
}

TEST(AdminValuesTest, RebindTexts) {
    EXPECT_EQ(rebind_texts::deviceLabel("  ", false), QStringLiteral("—"));
    EXPECT_EQ(rebind_texts::deviceLabel(" Till 2 ", false), QStringLiteral("Till 2 (new registration)"));
    EXPECT_EQ(rebind_texts::successMessage(false, "Riyadh Branch", "Acme", false),
              QStringLiteral("This device is now bound to Riyadh Branch under Acme."));
    EXPECT_EQ(rebind_texts::successButton(true, false), QStringLiteral("Reset app"));
    EXPECT_EQ(rebind_texts::successButton(false, true), QStringLiteral("تم"));
}

TEST(AdminValuesTest, TheLoadMoreGateOpensAtMostOncePer800Ms) {
    ManualClock clock;
    LoadMoreGate gate(clock);
    EXPECT_TRUE(gate.pass());
    EXPECT_FALSE(gate.pass());
    // The refusal at 799 ms does not restart the interval, so one more millisecond opens the gate.
    clock.advance(std::chrono::milliseconds(799));
    EXPECT_FALSE(gate.pass());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(gate.pass());
    // A wall clock set back changes nothing.
    clock.setNow(clock.now().addSecs(-3600));
    EXPECT_FALSE(gate.pass());
}

}  // namespace
