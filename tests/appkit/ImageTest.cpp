// Images read their size from the file, refuse what is no image, and are found by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/appkit/NSImage.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"

using namespace std::literals;

using namespace std::literals;

namespace {

// A file in the temporary folder that goes when the test ends.
struct TemporaryFile {
  std::string path;
  TemporaryFile(const std::string& name, const std::string& bytes)
      : path(testing::TempDir() + name) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TemporaryFile() { std::remove(path.c_str()); }
};

// The signature and header chunk of a PNG of 16 × 12 pixels.
const std::string pngHeader = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c\x08\x06\0\0\0"s;

id imageFromFile(const std::string& path) {
  return rt::msg<id>(rt::msg<id>(NSImage::classObject(), "alloc"_sel),
                     "initWithContentsOfFile:"_sel, NSString::make(path).get());
}

}  // namespace

TEST(Image, ReadsTheSizeOfAPngAndRefusesWhatIsNoImage) {
  TemporaryFile png("calendar.png", pngHeader);
  TemporaryFile text("notes.png", "not an image at all");
  auto image = rt::adopt(rt::cast<NSImage>(imageFromFile(png.path)));
  ASSERT_TRUE(image);
  EXPECT_EQ(rt::msg<NSSize>(image, "size"_sel), NSMakeSize(16, 12));
  EXPECT_EQ(toUTF8(rt::msg<id>(image, "path"_sel)), png.path);
  EXPECT_EQ(imageFromFile(text.path), nil);
  EXPECT_EQ(imageFromFile(testing::TempDir() + "missing.png"), nil);
}

TEST(Image, NamedImagesAreFoundByNameAndANameHasOneImage) {
  auto first = rt::adopt(rt::msg<NSImage*>(rt::msg<id>(NSImage::classObject(), "alloc"_sel),
                                           "initWithSize:"_sel, NSMakeSize(16, 16)));
  auto second = rt::adopt(rt::msg<NSImage*>(NSImage::classObject(), "new"_sel));
  EXPECT_TRUE(rt::msg<BOOL>(first, "setName:"_sel, "ImageTestMark"_ns));
  EXPECT_FALSE(rt::msg<BOOL>(second, "setName:"_sel, "ImageTestMark"_ns));
  EXPECT_EQ(rt::msg<id>(NSImage::classObject(), "imageNamed:"_sel, "ImageTestMark"_ns),
            first.get());
  EXPECT_EQ(rt::msg<id>(NSImage::classObject(), "imageNamed:"_sel, "ImageTestNothing"_ns), nil);
  // Renaming frees the old name.
  EXPECT_TRUE(rt::msg<BOOL>(first, "setName:"_sel, "ImageTestOtherMark"_ns));
  EXPECT_TRUE(rt::msg<BOOL>(second, "setName:"_sel, "ImageTestMark"_ns));
  EXPECT_EQ(rt::msg<id>(NSImage::classObject(), "imageNamed:"_sel, "ImageTestMark"_ns),
            second.get());
}

TEST(Image, ABundleGivesItsImageResourcesAndATemplateNameMakesATemplate) {
  std::string folder = testing::TempDir() + "ImageTest.bundle/";
  std::filesystem::create_directories(folder);
  TemporaryFile resource("ImageTest.bundle/TB_MarkTemplate.png", pngHeader);
  TemporaryFile plain("ImageTest.bundle/Mark.png", pngHeader);
  NSBundle* bundle = NSBundle::bundleWithPath(folder);
  ASSERT_TRUE(bundle);
  id image = rt::msg<id>(bundle, "imageForResource:"_sel, "TB_MarkTemplate"_ns);
  ASSERT_TRUE(image);
  EXPECT_EQ(rt::msg<NSSize>(image, "size"_sel), NSMakeSize(16, 12));
  EXPECT_TRUE(rt::msg<BOOL>(image, "isTemplate"_sel));
  EXPECT_FALSE(
      rt::msg<BOOL>(rt::msg<id>(bundle, "imageForResource:"_sel, "Mark"_ns), "isTemplate"_sel));
  EXPECT_EQ(rt::msg<id>(bundle, "imageForResource:"_sel, "Missing"_ns), nil);
}
