// deferro-mail screenshot: each window drawn into a PNG file from a home that it leaves as it
// was, with the schedule's look where the running release shows it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* start = "2026-03-02T09:00:00Z";

std::string message(const std::string& subject, const std::string& date, bool scheduled) {
  return "From: Ada <ada@example.com>\r\nTo: Bob <bob@example.org>\r\nMessage-ID: <" + subject +
         "@example.com>\r\nSubject: " + subject + "\r\nDate: " + date + "\r\n" +
         (scheduled ? "DeferroDate: " + date + "\r\n" : "") +
         "\r\nThe minutes of this morning.\r\n";
}

// A picture read back with Cairo; empty when the file is no PNG.
class Picture {
 public:
  explicit Picture(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  bool valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // How many pixels lie within `tolerance` of the colour in each of red, green and blue.
  int pixelsNear(int red, int green, int blue, int tolerance = 12) const {
    int count = 0;
    forEachPixel([&](int r, int g, int b) {
      count += std::abs(r - red) <= tolerance && std::abs(g - green) <= tolerance &&
               std::abs(b - blue) <= tolerance;
    });
    return count;
  }
  int darkPixels() const {
    int count = 0;
    forEachPixel([&](int r, int g, int b) { count += r + g + b < 200; });
    return count;
  }

 private:
  template <class Visit>
  void forEachPixel(const Visit& visit) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + 4 * x, 4);
        visit((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
      }
  }
  cairo_surface_t* surface_;
};

bool hasPNGSignature(const std::string& path) {
  return slurp(path).starts_with("\x89PNG\r\n\x1a\n");
}

// Every file of the home and its bytes.
std::map<std::string, std::string> contentsOf(const std::string& home) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(home))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), home).string()] = slurp(entry.path().string());
  return files;
}

// The files that are new, gone or different in `after`: names only, since the bundle's code is
// among the contents.
std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (auto was = before.find(name); was == before.end() || was->second != bytes)
      changed.push_back(name);
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.push_back(name);
  return changed;
}

class Screenshot : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(deferroMail(scratch, homeOption + "init --address ada@example.com").status, 0);
  }
  void import(const std::string& text, const std::string& mailbox) {
    std::ofstream(scratch.path("message.eml")) << text;
    Outcome imported =
        deferroMail(scratch, homeOption + "--now " + start + " import '" +
                                 scratch.path("message.eml") + "' --mailbox " + mailbox);
    ASSERT_EQ(imported.status, 0) << imported.err;
  }
  Outcome screenshot(const std::string& arguments, int hostVersion = 11) {
    return deferroMail(scratch, homeOption + "--host-version " + std::to_string(hostVersion) +
                                    " --now " + start + " screenshot " + arguments);
  }

  TemporaryFolder scratch;
  std::string home = scratch.path("home");
  std::string homeOption = "--home '" + home + "' ";
};

}  // namespace

TEST_F(Screenshot, EachKindIsAPNGTwiceAsLargeAt2xAndTheHomeStaysAsItWas) {
  import(message("Later", "Mon, 2 Mar 2026 11:30:00 +0000", true), "outbox");
  // Due, and dropped straight into the Outbox: the host's first pass would send it, but a
  // picture must not.
  std::ofstream(home + "/Library/Mail/Local/Outbox.maildir/new/1772441000.M1P1.due")
      << message("Due", "Mon, 2 Mar 2026 08:00:00 +0000", true);
  auto before = contentsOf(home);

  for (const char* kind : {"dialog", "update-dialog", "compose", "list", "viewer", "alert"}) {
    SCOPED_TRACE(kind);
    std::string single = scratch.path(std::string(kind) + ".png");
    std::string doubled = scratch.path(std::string(kind) + "@2x.png");
    Outcome one = screenshot(std::string(kind) + " --out '" + single + "'", 8);
    Outcome two = screenshot(std::string(kind) + " --out '" + doubled + "' --scale 2", 8);
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(hasPNGSignature(single));
    Picture small(single), large(doubled);
    ASSERT_TRUE(small.valid() && large.valid());
    EXPECT_GT(small.width(), 100);
    EXPECT_GT(small.height(), 50);
    EXPECT_EQ(large.width(), 2 * small.width());
    EXPECT_EQ(large.height(), 2 * small.height());
  }
  EXPECT_EQ(changedFiles(before, contentsOf(home)), std::vector<std::string>{});
}

TEST_F(Screenshot, TheScheduleColourShowsWhereTheReleaseDrawsIt) {
  import(message("Later", "Mon, 2 Mar 2026 11:30:00 +0000", true), "outbox");
  // Dated ahead, but received: outside the Outbox the list leaves its date alone.
  import(message("Ahead", "Tue, 3 Mar 2026 10:00:00 +0000", false), "inbox");
  struct Case {
    const char* kind;
    int hostVersion;
    const char* mailbox;
    bool coloured;
  };
  const Case cases[] = {
      {"list", 8, "outbox", true},   {"list", 8, "inbox", false},
      {"list", 11, "outbox", false},  // the list proxy's text carries no colour
      {"viewer", 8, "outbox", true}, {"viewer", 11, "outbox", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " on 10." + std::to_string(c.hostVersion) + " of " +
                 c.mailbox);
    std::string out = scratch.path("picture.png");
    Outcome taken = screenshot(
        std::string(c.kind) + " --mailbox " + c.mailbox + " --out '" + out + "' --scale 2",
        c.hostVersion);
    ASSERT_EQ(taken.status, 0) << taken.err;
    // The schedule colour, calibrated red 0.66, green 0.255, blue 0.235.
    int scheduleColoured = Picture(out).pixelsNear(168, 65, 60);
    if (c.coloured)
      EXPECT_GT(scheduleColoured, 20);
    else
      EXPECT_EQ(scheduleColoured, 0);
  }
}

TEST_F(Screenshot, TheDialogIsDrawnWithItsControls) {
  std::string out = scratch.path("dialog.png");
  ASSERT_EQ(screenshot("dialog --out '" + out + "'").status, 0);
  Picture dialog(out);
  ASSERT_TRUE(dialog.valid());
  // Its question, labels and buttons' titles are dark text; a blank panel has none.
  EXPECT_GT(dialog.darkPixels(), 500);
}

TEST_F(Screenshot, RefusesWhatItCannotDoInOneLine) {
  struct Case {
    std::string arguments;
    int status;
  };
  std::string out = " --out '" + scratch.path("x.png") + "'";
  const Case cases[] = {
      {"window" + out, 2},
      {"list", 2},
      {"list --scale 3" + out, 2},
      {"list --mailbox trash" + out, 2},
      {"list --out '" + scratch.path("missing/x.png") + "'", 1},
      {"viewer --id nothing" + out, 1},
      {"compose --id nothing" + out, 1},
      {"viewer --mailbox drafts" + out, 1},  // an empty mailbox has no newest message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome refused = screenshot(c.arguments);
    EXPECT_EQ(refused.status, c.status) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
  EXPECT_FALSE(fs::exists(scratch.path("x.png")));
}

// The dialog's calendar opens as a click on the date field's calendar button opens it: the
// picture holds the popover beside the dialog, inspect lists its picker, and the mode chosen to
// open it is not left in the person's defaults.
TEST_F(Screenshot, TheDialogsCalendarPopoverOpensFromTheDateFieldsButton) {
  std::string plain = scratch.path("dialog.png"), open = scratch.path("popover.png");
  ASSERT_EQ(screenshot("dialog --out '" + plain + "'").status, 0);
  Outcome taken = screenshot("dialog --popover --out '" + open + "'");
  ASSERT_EQ(taken.status, 0) << taken.err;
  Picture dialog(plain), withPopover(open);
  ASSERT_TRUE(dialog.valid() && withPopover.valid());
  // The popover reaches past the dialog's right edge, and its calendar is more dark text.
  EXPECT_GT(withPopover.width(), dialog.width());
  EXPECT_GT(withPopover.darkPixels(), dialog.darkPixels() + 300);

  // The plug-in's first start records its version; what follows must change nothing.
  ASSERT_EQ(deferroMail(scratch, homeOption + "--now " + start + " inspect dialog").status, 0);
  auto before = contentsOf(home);
  Outcome inspected =
      deferroMail(scratch, homeOption + "--now " + start + " inspect dialog --popover --json");
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  auto popovers = nlohmann::json::parse(inspected.out)["popovers"];
  ASSERT_EQ(popovers.size(), 1u) << inspected.out;
  EXPECT_NE(popovers[0]["content_view"].dump().find("NSDatePicker"), std::string::npos);
  std::vector<std::string> changed = changedFiles(before, contentsOf(home));
  std::erase_if(changed, [](const std::string& name) { return name.starts_with("Library/Logs"); });
  EXPECT_EQ(changed, std::vector<std::string>{});
}
