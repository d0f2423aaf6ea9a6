#include "support/FramePng.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qz::test {

bool WriteFramePng(const std::filesystem::path& path, const std::uint16_t* pixels, int width, int height,
                   int pitchBytes, bool format555) {
  if (!pixels || width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  const auto* base = reinterpret_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint16_t*>(base + static_cast<std::ptrdiff_t>(y) * pitchBytes);
    for (int x = 0; x < width; ++x) {
      const std::uint16_t p = in[x];
      const int r = format555 ? (p >> 10) & 31 : (p >> 11) & 31;
      const int g = format555 ? ((p >> 5) & 31) << 1 : (p >> 5) & 63;
      const int b = p & 31;
      row[x * 3] = static_cast<png_byte>(r * 255 / 31);
      row[x * 3 + 1] = static_cast<png_byte>(g * 255 / 63);
      row[x * 3 + 2] = static_cast<png_byte>(b * 255 / 31);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool ReadPngRgb(const std::filesystem::path& path, int* width, int* height, std::vector<std::uint8_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return true;
}

std::string FrameHash(const std::uint16_t* pixels, int width, int height, int pitchBytes) {
  std::uint64_t h = 1469598103934665603ull;
  const auto* base = reinterpret_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * pitchBytes;
    for (int i = 0; i < width * 2; ++i) {
      h ^= row[i];
      h *= 1099511628211ull;
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::filesystem::path FrameDumpDir() {
  std::filesystem::path dir = std::getenv("QZ_FRAME_DIR") ? std::getenv("QZ_FRAME_DIR") : QZ_FRAME_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace qz::test
