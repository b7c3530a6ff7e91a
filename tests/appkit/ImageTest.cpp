// Images read their size from the file, refuse what is no image, and are found by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/appkit/NSImage.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

using namespace std::literals;

namespace {

// A file in the temporary folder that goes when the test ends.
struct TemporaryFile {
  // The name may include a folder, as in the bundle test, but that folder must already exist.
  std::string path;
  TemporaryFile(const std::string& name, const std::string& bytes)
      : path(testing::TempDir() + name) {
    // The stream is a temporary, so the bytes are flushed and the file closed before the
    // constructor returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~TemporaryFile() { std::remove(path.c_str()); }
};

// The signature and header chunk of a PNG of 16 × 12 pixels.
const std::string pngHeader = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c\x08\x06\0\0\0"s;

// A refused file gives an empty reference, which the tests check as false.
rt::Ref<NSImage> imageFromFile(const std::string& path) {
  return rt::make<NSImage>(sel::initWithContentsOfFile, NSString::make(path).get());
}

}  // namespace

TEST(Image, ReadsTheSizeOfAPngAndRefusesWhatIsNoImage) {
  TemporaryFile png("calendar.png", pngHeader);
  // Named like a PNG, so it can be refused only for its contents.
  TemporaryFile text("notes.png", "not an image at all");
  auto image = imageFromFile(png.path);
  ASSERT_TRUE(image);
  // The file ends after its header chunk, so the size has to be read without any pixel data.
  EXPECT_EQ(sel::size(image), NSMakeSize(16, 12));
  EXPECT_EQ(toUTF8(sel::path(image)), png.path);
  EXPECT_FALSE(imageFromFile(text.path));
  EXPECT_FALSE(imageFromFile(testing::TempDir() + "missing.png"));
}

TEST(Image, NamedImagesAreFoundByNameAndANameHasOneImage) {
  auto first = rt::make<NSImage>(sel::initWithSize, NSMakeSize(16, 16));
  auto second = rt::make<NSImage>();
  EXPECT_TRUE(sel::setName(first, "ImageTestMark"_ns));
  // A name in use is refused and stays with its first image.
  EXPECT_FALSE(sel::setName(second, "ImageTestMark"_ns));
  EXPECT_EQ(sel::imageNamed(NSImage::classObject(), "ImageTestMark"_ns), first.get());
  EXPECT_EQ(sel::imageNamed(NSImage::classObject(), "ImageTestNothing"_ns), nil);
  // Renaming frees the old name.
  EXPECT_TRUE(sel::setName(first, "ImageTestOtherMark"_ns));
  EXPECT_TRUE(sel::setName(second, "ImageTestMark"_ns));
  EXPECT_EQ(sel::imageNamed(NSImage::classObject(), "ImageTestMark"_ns), second.get());
}

TEST(Image, ABundleGivesItsImageResourcesAndATemplateNameMakesATemplate) {
  std::string folder = testing::TempDir() + "ImageTest.bundle/";
  // Comes before the files because opening a stream does not create missing folders.
  std::filesystem::create_directories(folder);
  TemporaryFile resource("ImageTest.bundle/TB_MarkTemplate.png", pngHeader);
  TemporaryFile plain("ImageTest.bundle/Mark.png", pngHeader);
  NSBundle* bundle = NSBundle::bundleWithPath(folder);
  ASSERT_TRUE(bundle);
  // Asked for without the extension; the bundle finds the .png file.
  id image = sel::imageForResource(bundle, "TB_MarkTemplate"_ns);
  ASSERT_TRUE(image);
  EXPECT_EQ(sel::size(image), NSMakeSize(16, 12));
  EXPECT_TRUE(sel::isTemplate(image));
  // Both files hold the same bytes, so the template flag can come only from the name's ending.
  EXPECT_FALSE(sel::isTemplate(sel::imageForResource(bundle, "Mark"_ns)));
  EXPECT_EQ(sel::imageForResource(bundle, "Missing"_ns), nil);
}
