/*
 * Checks that a model name and a screen height lead to the right device name, platform and layout
 * numbers, and that the content size picked from the same two inputs fits that layout. Tables of
 * cases drive the two parameterised fixtures. Classification cases point at shared layout
 * constants, so editing one constant moves the expectation of each case that refers to it. Plain
 * tests then cover the platform override, the turn to landscape and the substring search.
 */
#include "core/display_profile.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvik {
namespace {

// The four layouts, stated once: the iPhone reference, Android, iPad and the tall iPhone.
struct Layout {
    const char* name;
    // The rows below fill these by position and they are all doubles, so two swapped values would
    // still compile.
    double dWidth, dHeight, wQ, hQ, gearQ, scaleCarMenu, scaleQ, offsetQ, offsetCar, qBg;
};
const Layout kIPhoneLayout{"iPhone", 960, 640, 1, 1, 1, 1.6, 1.5, 290, 3, 1};
const Layout kAndroidLayout{"Android", 800, 480, 1.2, 1.33, 1.29, 1.3, 1.2, 95, 1.3, 1.2};
// Here 960 / 1024 is exactly 0.9375, while 640 / 768 = 0.8333 is kept as 0.83; qBg takes the hQ
// value.
const Layout kIPadLayout{"iPad", 1024, 768, 0.9375, 0.83, 1, 1.6, 1.7, 520, 4, 0.83};
const Layout kTallLayout{"tall iPhone", 1136, 640, 0.85, 1, 1, 1.6, 1.55, 300, 3, 0.85};

// The first two fields are the input, the rest the expected outcome. The layout pointer refers to
// a namespace-level constant, which outlives the registered cases.
struct DeviceCase {
    const char* model;
    int screenHeight;
    const char* device;
    const char* platform;
    const Layout* layout;
};

// GoogleTest prints a case through this operator; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const DeviceCase& c) { return out << '"' << c.model << "\" at " << c.screenHeight; }

class ClassificationTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ClassificationTest, PicksDeviceAndProfile) {
    const DeviceCase& c = GetParam();
    const DisplayProfile p = makeDisplayProfile(c.model, c.screenHeight);
    EXPECT_EQ(p.device, c.device);
    EXPECT_EQ(p.platform, c.platform);
    // A scoped trace is attached only to failures below it, so device and platform mismatches
    // above are reported without the layout name.
    SCOPED_TRACE(std::string("expected layout ") + c.layout->name);
    EXPECT_EQ(p.dWidth, c.layout->dWidth);
    EXPECT_EQ(p.dHeight, c.layout->dHeight);
    EXPECT_EQ(p.wQ, c.layout->wQ);
    EXPECT_EQ(p.hQ, c.layout->hQ);
    EXPECT_EQ(p.gearQ, c.layout->gearQ);
    EXPECT_EQ(p.scaleCarMenu, c.layout->scaleCarMenu);
    EXPECT_EQ(p.scaleQ, c.layout->scaleQ);
    EXPECT_EQ(p.offsetQ, c.layout->offsetQ);
    EXPECT_EQ(p.offsetCar, c.layout->offsetCar);
    EXPECT_EQ(p.qBg, c.layout->qBg);
    EXPECT_EQ(p.imgpath, "media");
}

// The 960 and 961 rows pin the limit: an iPhone is tall only above 960. "iPhone on iPad" at 1136
// contains both names and must come out as iPad, so iPad takes precedence. The names in all lower
// or all upper case near the end show that matching respects case.
INSTANTIATE_TEST_SUITE_P(DisplayProfile, ClassificationTest,
                         ::testing::Values(DeviceCase{"iPhone", 960, "iPhone", "iPhone OS", &kIPhoneLayout},
                                           DeviceCase{"iPhone", 480, "iPhone", "iPhone OS", &kIPhoneLayout},
                                           DeviceCase{"iPhone", 961, "iPhone5", "iPhone OS", &kTallLayout},
                                           DeviceCase{"iPhone5,2", 1136, "iPhone5", "iPhone OS", &kTallLayout},
        // An iPod is never tall, whatever its screen.
                                           DeviceCase{"iPod touch", 960, "iPod", "iPhone OS", &kIPhoneLayout},
                                           DeviceCase{"iPod touch", 1136, "iPod", "iPhone OS", &kIPhoneLayout},
        // An iPad is never classified by its screen height.
                                           DeviceCase{"iPad", 2048, "iPad", "iPhone OS", &kIPadLayout},
                                           DeviceCase{"iPad", 1024, "iPad", "iPhone OS", &kIPadLayout},
                                           DeviceCase{"iPad", 800, "iPad", "iPhone OS", &kIPadLayout},
                                           DeviceCase{"iPhone on iPad", 1136, "iPad", "iPhone OS", &kIPadLayout},
        // Everything else is Android, whatever its system.
                                           DeviceCase{"Desktop", 1200, "Android", "Android", &kAndroidLayout},
                                           DeviceCase{"SM-G991B", 2400, "Android", "Android", &kAndroidLayout},
                                           DeviceCase{"Windows PC", 900, "Android", "Android", &kAndroidLayout},
                                           DeviceCase{"", 0, "Android", "Android", &kAndroidLayout},
                                           DeviceCase{"iphone", 1136, "Android", "Android", &kAndroidLayout},
                                           DeviceCase{"IPAD", 2048, "Android", "Android", &kAndroidLayout}));

TEST(DisplayProfile, DevelopmentPlatformReplacesThePlatformAndKeepsTheDevice) {
    // The third argument overrides the platform alone. The device still comes from the model, but
    // the layout follows the override, hence width 800 instead of 960.
    const DisplayProfile p = makeDisplayProfile("iPhone", 960, std::string("Android"));
    EXPECT_EQ(p.device, "iPhone");
    EXPECT_EQ(p.platform, "Android");
    EXPECT_EQ(p.dWidth, 800) << "the profile follows the replaced platform";

    const DisplayProfile apple = makeDisplayProfile("Desktop", 960, std::string("iPhone OS"));
    EXPECT_EQ(apple.device, "Android");
    EXPECT_EQ(apple.platform, "iPhone OS");
    EXPECT_EQ(apple.dWidth, 960);
}

struct ContentCase {
    const char* model;
    int screenHeight;
    ContentSize size;
};

std::ostream& operator<<(std::ostream& out, const ContentCase& c) { return out << '"' << c.model << "\" at " << c.screenHeight; }

class ContentSizeTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentSizeTest, FollowsTheDisplaySettings) {
    const ContentCase& c = GetParam();
    EXPECT_EQ(contentSizeFor(c.model, c.screenHeight), c.size);
}

// Ties the two functions together so that neither can change alone: an iPhone at 961 gives 640 x
// 1136, which turned sideways must equal the 1136 x 640 profile.
TEST_P(ContentSizeTest, AgreesWithTheProfileInLandscape) {
    const ContentCase& c = GetParam();
    const ContentSize size = contentSizeFor(c.model, c.screenHeight);
    const DisplayProfile p = makeDisplayProfile(c.model, c.screenHeight);
    EXPECT_EQ(size.landscapeWidth(), p.dWidth);
    EXPECT_EQ(size.landscapeHeight(), p.dHeight);
}

constexpr auto kCrop = ContentScaling::Crop;
constexpr auto kStretch = ContentScaling::Stretch;

INSTANTIATE_TEST_SUITE_P(DisplaySettings, ContentSizeTest,
                         ::testing::Values(ContentCase{"iPhone", 1136, {640, 1136, kCrop}}, ContentCase{"iPhone", 961, {640, 1136, kCrop}},
                                           ContentCase{"iPhone", 960, {640, 960, kCrop}}, ContentCase{"iPhone", 480, {640, 960, kCrop}},
                                           ContentCase{"iPod touch", 960, {640, 960, kCrop}},
                      // A tall iPod keeps the content size of its 960 x 640 layout.
                                           ContentCase{"iPod touch", 1136, {640, 960, kCrop}},
                                           ContentCase{"iPad", 2048, {768, 1024, kCrop}}, ContentCase{"iPad", 960, {768, 1024, kCrop}},
                                           ContentCase{"Desktop", 1200, {480, 800, kStretch}},
                                           ContentCase{"Pixel 7", 2400, {480, 800, kStretch}}));

TEST(ContentSize, LandscapeTurnsTheLongSideHorizontal) {
    const ContentSize portrait{640, 1136, ContentScaling::Crop};
    EXPECT_EQ(portrait.landscapeWidth(), 1136);
    EXPECT_EQ(portrait.landscapeHeight(), 640);
}

struct FindCase {
    const char* text;
    const char* part;
    std::optional<std::size_t> at;
};

// The first match counts: "my iPod iPod" gives 3, not 8. A match at the very start is 0, which the
// optional keeps distinct from no match.
TEST(IsStringThere, GivesThePositionOrNothing) {
    const FindCase cases[] = {
        {"iPhone5,2", "iPhone", 0}, {"Apple iPad Air", "iPad", 6}, {"iPod touch", "iPhone", std::nullopt},
        {"", "iPad", std::nullopt}, {"iPa", "iPad", std::nullopt}, {"my iPod iPod", "iPod", 3},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(isStringThere(c.text, c.part), c.at) << c.text << " / " << c.part;
    }
}

}  // namespace
}  // namespace tarvik
