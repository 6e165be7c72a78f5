// Images from caller memory and from PNG, JPEG, BMP and HDR files.
#include <fstream>

#include <stb_image_write.h>

#include "SdkFixture.h"
#include "platform/sdk/src/Image.h"
#include "platform/sdk/src/Registry.h"

namespace {

class Images : public SdkFixture {
protected:
    // The texels the renderer will read for an image handle.
    vlrsdk::trace::ImagePtr texels(vlr_image image)
    {
        return vlrsdk::Registry::instance().get<vlrsdk::Image>(image, vlrsdk::ObjectKind::Image)->texels();
    }

    vlr_image fromFile(const std::string& file)
    {
        vlr_image image = nullptr;
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateImageFromFile(m_context, file.c_str(), &image)) << file;
        return image ? keep(image) : nullptr;
    }
};

// A 2 x 1 image: red, then a half-grey with alpha 128.
const unsigned char kPixels[] = {255, 0, 0, 255, 128, 128, 128, 128};

TEST_F(Images, FromMemoryInEachAcceptedFormat)
{
    const vlr_image_desc desc{2, 1, 1, 0, 0};
    vlr_image image = nullptr;

    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {4, VLR_COMPONENT_TYPE_UINT8}, &desc, kPixels, &image));
    auto rgba = texels(keep(image));
    EXPECT_TRUE(rgba->srgb);
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1, 128 / 255.f, 128 / 255.f, 128 / 255.f, 128 / 255.f}),
              rgba->texels);

    // Three components with a padded row: alpha becomes 1.
    const unsigned char rgbPadded[] = {0, 255, 0, 0, 0, 255, 7, 7};
    const vlr_image_desc padded{2, 1, 1, 8, 0};
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {3, VLR_COMPONENT_TYPE_UINT8}, &padded, rgbPadded, &image));
    EXPECT_EQ((std::vector<float>{0, 1, 0, 1, 0, 0, 1, 1}), texels(keep(image))->texels);

    const float linear[] = {2.5f, 0.25f, 0.f, 0.5f, 0.f, 1.f};
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {3, VLR_COMPONENT_TYPE_FLOAT32}, &desc, linear, &image));
    auto hdr = texels(keep(image));
    EXPECT_FALSE(hdr->srgb);
    EXPECT_EQ((std::vector<float>{2.5f, 0.25f, 0.f, 1.f, 0.5f, 0.f, 1.f, 1.f}), hdr->texels);
}

TEST_F(Images, FromMemoryRefusesWhatItCannotHold)
{
    const size_t before = vlrTestLiveObjectCount();
    const vlr_image_desc desc{2, 1, 1, 0, 0};
    const vlr_image_desc empty{0, 1, 1, 0, 0};
    const vlr_image_desc volume{2, 1, 2, 0, 0};
    const vlr_image_desc shortPitch{2, 1, 1, 4, 0};
    vlr_image image = nullptr;
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
              vlrContextCreateImage(m_context, {2, 1}, &desc, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
              vlrContextCreateImage(m_context, {4, 2}, &desc, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE, vlrContextCreateImage(m_context, {4, 1}, &empty, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE, vlrContextCreateImage(m_context, {4, 1}, &volume, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrContextCreateImage(m_context, {4, 1}, &shortPitch, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateImage(m_context, {4, 1}, &desc, nullptr, &image));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateImage(m_context, {4, 1}, nullptr, kPixels, &image));
    EXPECT_EQ(before, vlrTestLiveObjectCount());
}

TEST_F(Images, FromEachFileType)
{
    ASSERT_TRUE(stbi_write_png(path("a.png").c_str(), 2, 1, 4, kPixels, 8));
    ASSERT_TRUE(stbi_write_bmp(path("a.bmp").c_str(), 2, 1, 4, kPixels));
    ASSERT_TRUE(stbi_write_jpg(path("a.jpg").c_str(), 2, 1, 4, kPixels, 100));
    const float radiance[] = {4.f, 0.5f, 0.f, 0.f, 0.f, 2.f};
    ASSERT_TRUE(stbi_write_hdr(path("a.hdr").c_str(), 2, 1, 3, radiance));

    auto png = texels(fromFile(path("a.png")));
    ASSERT_EQ(2, png->width);
    ASSERT_EQ(1, png->height);
    EXPECT_TRUE(png->srgb);
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1, 128 / 255.f, 128 / 255.f, 128 / 255.f, 128 / 255.f}),
              png->texels);

    auto bmp = texels(fromFile(path("a.bmp")));
    EXPECT_TRUE(bmp->srgb);
    EXPECT_EQ(8u, bmp->texels.size());
    EXPECT_FLOAT_EQ(1.f, bmp->texels[0]);

    auto jpg = texels(fromFile(path("a.jpg")));
    EXPECT_TRUE(jpg->srgb);
    ASSERT_EQ(8u, jpg->texels.size());
    EXPECT_GT(jpg->texels[0], 0.8f) << "mostly red";
    EXPECT_FLOAT_EQ(1.f, jpg->texels[3]) << "no alpha in JPEG";

    auto hdr = texels(fromFile(path("a.hdr")));
    EXPECT_FALSE(hdr->srgb);
    ASSERT_EQ(8u, hdr->texels.size());
    EXPECT_NEAR(4.f, hdr->texels[0], 0.05f);
    EXPECT_NEAR(2.f, hdr->texels[6], 0.05f);
}

TEST_F(Images, UnreadableFilesCreateNothing)
{
    std::ofstream(path("garbage.png")) << "not an image";
    const size_t before = vlrTestLiveObjectCount();
    vlr_image image = reinterpret_cast<vlr_image>(0x1);
    EXPECT_EQ(VLR_ERROR_IO_ERROR,
              vlrContextCreateImageFromFile(m_context, path("missing.png").c_str(), &image));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE,
              vlrContextCreateImageFromFile(m_context, path("garbage.png").c_str(), &image));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateImageFromFile(m_context, nullptr, &image));
    EXPECT_EQ(reinterpret_cast<vlr_image>(0x1), image) << "the out handle is left alone";
    EXPECT_EQ(before, vlrTestLiveObjectCount());
}

}  // namespace
