#include "gui/toolkit/images/image_cache.h"

#define HASH_NONFATAL_OOM 1
#include <uthash.h>

#include "gui/toolkit/images/image_sources.h"

namespace {

constexpr size_t kLongestPath = 255;

SharedImage Share(std::optional<gfx::Bitmap> bitmap) {
  return bitmap ? std::make_shared<gfx::Bitmap>(std::move(*bitmap)) : nullptr;
}

// Entries stay until the cache is dropped.
class ImageTable {
 public:
  template <typename Decode>
  SharedImage FindOrDecode(ByteSpan key, Decode decode) {
    const Entry* entry = Find(key);
    return entry != nullptr ? entry->Image : Store(key, decode());
  }

  // Gives the placeholder, and leaves the table alone, when there is no bitmap.
  SharedImage Store(ByteSpan key, std::optional<gfx::Bitmap> bitmap) {
    Entry* entry = bitmap ? FindOrAdd(key) : nullptr;
    if (entry == nullptr) return GetPlaceholderImage();
    entry->Image = Share(std::move(bitmap));
    return entry->Image;
  }

  void Clear() {
    Entry* entry = nullptr;
    Entry* next = nullptr;
    HASH_ITER(Link, entries_, entry, next) {
      HASH_DELETE(Link, entries_, entry);
      delete entry;
    }
  }

 private:
  struct Entry {
    ByteVector Key;
    SharedImage Image;
    UT_hash_handle Link;
  };

  Entry* Find(ByteSpan key) const {
    Entry* entry = nullptr;
    HASH_FIND(Link, entries_, key.data(), key.size(), entry);
    return entry;
  }

  Entry* FindOrAdd(ByteSpan key) {
    if (Entry* known = Find(key)) return known;
    auto entry = std::make_unique<Entry>(Entry{ToVector(key)});
    HASH_ADD_KEYPTR(Link, entries_, entry->Key.data(), entry->Key.size(), entry.get());
    const bool added = entry->Link.tbl != nullptr;
    return added ? entry.release() : nullptr;
  }

  Entry* entries_ = nullptr;
};

ImageTable gImageCacheByPath;
// Pictures of firmware files, and those made from a caller's pixels.
ImageTable gImageCacheByGuid;
// An id names one picture, whichever package it was asked from.
ImageTable gImageCacheById;

std::optional<SharedImage> gPlaceholderImage;

}  // namespace

void DropImageCache() {
  gImageCacheByPath.Clear();
  gImageCacheByGuid.Clear();
  gImageCacheById.Clear();
  gPlaceholderImage.reset();
}

SharedImage GetPlaceholderImage() {
  if (!gPlaceholderImage) gPlaceholderImage = Share(DecodeImageFile("file://invalid.png"));
  return *gPlaceholderImage;
}

SharedImage LoadImageByPath(std::string_view path) {
  if (path.size() > kLongestPath) return GetPlaceholderImage();
  return gImageCacheByPath.FindOrDecode(BytesOfElements(path), [&] { return DecodeImageFile(path); });
}

SharedImage LoadImageByGuidAndId(const EFI_GUID& source, uint16_t id) {
  // The placeholder is settled by the first load, not by the first failure.
  GetPlaceholderImage();
  if (id == 0)
    return gImageCacheByGuid.FindOrDecode(BytesOf(source), [&] { return DecodeFirmwareVolumeImage(source); });
  return gImageCacheById.FindOrDecode(BytesOf(id), [&] { return DecodeImagePackageImage(source, id); });
}

SharedImage LoadImageFromMemory(ByteSpan pixels, int32_t width, int32_t height, const EFI_GUID& key) {
  std::optional<gfx::Bitmap> bitmap = pixels.empty() ? std::nullopt : gfx::Bitmap::Create(width, height);
  if (bitmap) CopyBytes({reinterpret_cast<uint8_t*>(bitmap->Row(0)), bitmap->Pixels().size_bytes()}, pixels);
  return gImageCacheByGuid.Store(BytesOf(key), std::move(bitmap));
}
