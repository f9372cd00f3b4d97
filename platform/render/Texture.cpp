/*
 * Decodes PNG and JPEG data into ARGB8888 pixels held in memory and uploads them lazily to SDL
 * renderers. Whatever the source, a surface passes through adopt, which takes ownership, checks
 * its size and converts its format. uploadFor then builds one of four variants on demand and keeps
 * it for the renderer that asked. On renderers registered with lendPixels the plain upload holds
 * the only copy of the pixels and surface_ becomes a view into it. Such a renderer needs
 * reclaimPixels before it is destroyed, so that its textures copy their pixels back.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

constexpr const char* tag = "TEXTURE";

std::uint32_t readBigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool readPngSize(std::span<const std::uint8_t> b, int& width, int& height) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The first 24 bytes reach to the end of the height: an 8-byte signature, the chunk length and
    // the IHDR name, then width at 16 and height at 20. Checking the size first keeps the indexing
    // below in range.
    if (b.size() < 24 || !std::equal(std::begin(signature), std::end(signature), b.begin())) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    width = int(std::min<std::uint32_t>(readBigEndian(&b[16], 4), 0x7fffffff));
    height = int(std::min<std::uint32_t>(readBigEndian(&b[20], 4), 0x7fffffff));
    return true;
}

// Walks the JPEG markers up to the first start-of-frame, which holds the size.
bool readJpegSize(std::span<const std::uint8_t> b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return false;
        std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        std::size_t length = readBigEndian(&b[i + 2], 2);
        // C4, C8 and CC lie in the same range but do not start a frame.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Height sits at offsets 5 and 6 and width at 7 and 8 from the marker, so nine bytes
            // must be present.
            if (i + 9 > b.size()) return false;
            height = int(readBigEndian(&b[i + 5], 2));
            width = int(readBigEndian(&b[i + 7], 2));
            return true;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. A
        // segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        if (length < 2) return false;
        i += 2 + length;
    }
    return false;
}

// ARGB8888: the alpha byte of every pixel is 255.
bool hasOnlyOpaquePixels(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 std::ptrdiff_t(y) * s->pitch);
        // Starting from the alpha mask, the AND keeps FF only if each pixel in the row has it; a
        // single alpha of FE leaves FE000000 and ends the search.
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < s->w; ++x)
            all &= row[x];
        if (all < 0xFF000000u) return false;
    }
    return true;
}

// Software renderers that hold textures' only pixels, and those textures.
std::unordered_set<SDL_Renderer*>& lendingRenderers() {
    static std::unordered_set<SDL_Renderer*> renderers;
    return renderers;
}
std::unordered_set<Texture*>& borrowers() {
    // Raw pointers, so a texture must leave the set when it is destroyed or takes its pixels back.
    // It is a member exactly while pixelsLentTo_ is set.
    static std::unordered_set<Texture*> textures;
    return textures;
}

// A software renderer's streaming texture of that size, and a view of its pixels (which live as long as
// the texture); null when it cannot.
SDL_Texture* createViewed(SDL_Renderer* renderer, int width, int height, SDL_Surface*& view) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) return nullptr;
    // SDL_CreateTexture starts with blending off, which would draw transparent pixels as solid.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    void* lent = nullptr;
    int pitch = 0;
    view = nullptr;
    if (SDL_LockTexture(texture, nullptr, &lent, &pitch) == 0) {
        // The software renderer hands out its own surface's pixels.
        SDL_UnlockTexture(texture);
        view = SDL_CreateRGBSurfaceWithFormatFrom(lent, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    }
    if (!view) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// The same holding a copy of the pixels.
SDL_Texture* uploadViewed(SDL_Renderer* renderer, const SDL_Surface* pixels, SDL_Surface*& view) {
    SDL_Texture* texture = createViewed(renderer, pixels->w, pixels->h, view);
    if (texture && SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_FreeSurface(view);
        // The caller's reference may be an Upload's own field, which release would otherwise free
        // a second time.
        view = nullptr;
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Borrows the pixels and the coverage, so both must outlive the result. SDL's pitch is in bytes
// and the blitter's in pixels, hence the division by 4.
Blitter::Picture blitPictureOf(const SDL_Surface* s, bool opaque, const std::vector<std::uint8_t>& coverage) {
    Blitter::Picture p;
    if (!s) return p;
    p.pixels = static_cast<const std::uint32_t*>(s->pixels);
    p.pitchPixels = s->pitch / 4;
    p.width = s->w;
    p.height = s->h;
    p.opaque = opaque;
    p.coverage = coverage.empty() ? nullptr : coverage.data();
    return p;
}

std::shared_ptr<Texture> refuse(const std::string& message) {
    Log::warning(tag, message);
    return Texture::empty();
}

} // namespace

Texture::Texture(SDL_Surface* surface) : surface_(surface) {
    if (!surface_) return;
    width_ = surface_->w;
    height_ = surface_->h;
    // Reads the pixels as ARGB8888, which adopt ensures before it constructs a texture.
    opaque_ = hasOnlyOpaquePixels(surface_);
}

Texture::~Texture() {
    // reclaimPixels would otherwise follow a pointer to a destroyed texture.
    if (pixelsLentTo_) borrowers().erase(this);
    release(picture_);
    release(silhouette_);
    release(inverseAlpha_);
    release(steady_);
    // A view's pixels belong to the upload; freeing the view frees only its header.
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::lendPixels(SDL_Renderer* renderer) {
    if (renderer) lendingRenderers().insert(renderer);
}

void Texture::reclaimPixels(SDL_Renderer* renderer) {
    lendingRenderers().erase(renderer);
    // takePixelsBack erases from borrowers(), which would break a loop running over that set, so
    // the list is collected first.
    std::vector<Texture*> back;
    for (Texture* t : borrowers())
        if (t->pixelsLentTo_ == renderer) back.push_back(t);
    for (Texture* t : back)
        t->takePixelsBack();
}

void Texture::takePixelsBack() {
    // surface_ is a view here, so the copy has to be made while the renderer's texture still
    // exists.
    SDL_Surface* copy = SDL_DuplicateSurface(surface_);
    if (!copy) {
        Log::warning(tag, std::string("cannot keep a picture's pixels past its device: ") + SDL_GetError());
        return;
    }
    SDL_FreeSurface(surface_);
    surface_ = copy;
    pixelsLentTo_ = nullptr;
    borrowers().erase(this);
}

std::shared_ptr<Texture> Texture::empty() {
    static const std::shared_ptr<Texture> none(new Texture(nullptr));
    return none;
}

bool Texture::readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    return readPngSize(bytes, width, height) || readJpegSize(bytes, width, height);
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path) {
    auto bytes = Resources::readFile(path);
    if (!bytes) return refuse("cannot open picture " + path + ", check the path");
    return loadBytes({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, path);
}

std::shared_ptr<Texture> Texture::loadBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::string error;
    auto texture = decodeBytes(bytes, name, error);
    return texture ? texture : refuse(error);
}

std::shared_ptr<Texture> Texture::decodeBytes(std::span<const std::uint8_t> bytes, std::string_view name,
                                              std::string& error) {
    int w = 0, h = 0;
    // The header is read first so that an oversized picture is refused before its pixels are
    // decoded into memory.
    if (!readImageSize(bytes, w, h)) {
        error = std::string(name) + " is not a PNG or JPEG picture";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > maxSidePixels || h > maxSidePixels) {
        error = std::string(name) + " is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; pictures must be at most " + std::to_string(maxSidePixels) + " on each side";
        return nullptr;
    }
    // SDL reads the bytes in place, so they must stay valid until decoding ends; the 1 passed to
    // IMG_Load_RW makes it close rw even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        error = "cannot decode " + std::string(name) + ": " + IMG_GetError();
        return nullptr;
    }
    return adopt(decoded, error);
}

// The parameter hides the class limit of the same name. The result has its own pixels even when
// nothing is shrunk.
std::shared_ptr<Texture> Texture::downscaled(int maxSidePixels) const {
    if (!surface_ || maxSidePixels <= 0) return empty();
    const int longer = std::max(width_, height_);
    if (longer <= maxSidePixels)
        return adoptSurface(SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0));
    // Scaling by the longer side keeps the proportions: 4000 x 1000 with a limit of 1000 gives
    // 1000 x 250. The 64-bit product avoids overflow, and a 4000 x 2 strip would round to height
    // 0, so 1 is the minimum.
    const int w = std::max(1, int(std::int64_t(width_) * maxSidePixels / longer));
    const int h = std::max(1, int(std::int64_t(height_) * maxSidePixels / longer));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return empty();
    const auto* source = static_cast<const std::uint8_t*>(surface_->pixels);
    auto* target = static_cast<std::uint8_t*>(out->pixels);
    // Each target pixel averages the source block it covers, so nothing aliases.
    for (int y = 0; y < h; ++y) {
        // Neighbouring blocks share a border from the same formula, so source rows are neither
        // skipped nor used twice: 5 rows into 2 gives rows 0 to 1 and 2 to 4.
        const int y0 = int(std::int64_t(y) * height_ / h),
                  y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * height_ / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = int(std::int64_t(x) * width_ / w),
                      x1 = std::max(x0 + 1, int(std::int64_t(x + 1) * width_ / w));
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const auto* row = source + std::size_t(sy) * std::size_t(surface_->pitch);
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[std::size_t(sx) * 4 + std::size_t(c)];
            }
            const auto count = std::uint32_t((y1 - y0) * (x1 - x0));
            std::uint8_t* q = target + std::size_t(y) * std::size_t(out->pitch) + std::size_t(x) * 4;
            for (int c = 0; c < 4; ++c)
                q[c] = std::uint8_t(sum[c] / count);
        }
    }
    return adoptSurface(out);
}

bool Texture::savePng(const std::string& path) const {
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::warning(tag, "cannot write " + path +
                              (surface_ ? std::string(": ") + SDL_GetError() : ": no pixels"));
        return false;
    }
    return true;
}

// Null is accepted without a log, so an SDL call's result can be passed straight in.
std::shared_ptr<Texture> Texture::adoptSurface(SDL_Surface* surface) {
    if (!surface) return empty();
    std::string error;
    auto texture = adopt(surface, error);
    return texture ? texture : refuse(error);
}

// Takes ownership on each path: the surface is either freed or ends up in the texture. It must not
// be null.
std::shared_ptr<Texture> Texture::adopt(SDL_Surface* surface, std::string& error) {
    if (surface->w <= 0 || surface->h <= 0 || surface->w > maxSidePixels || surface->h > maxSidePixels) {
        std::string size = std::to_string(surface->w) + " x " + std::to_string(surface->h);
        SDL_FreeSurface(surface);
        error = "picture of " + size + " pixels refused; keep each side within 1.." +
                std::to_string(maxSidePixels);
        return nullptr;
    }
    const Uint32 decoded = surface->format->format;
    if (decoded == SDL_PIXELFORMAT_ABGR8888 || decoded == SDL_PIXELFORMAT_RGB24) {
        // What PNGs and JPEGs decode to (bytes R, G, B, A or R, G, B): a plain loop is far faster than
        // SDL's general conversion.
        SDL_Surface* argb =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        // If this allocation fails, the surface is unchanged and the general conversion below gets
        // its turn.
        if (argb) {
            for (int y = 0; y < surface->h; ++y) {
                const auto* from =
                    static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
                auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                            std::ptrdiff_t(y) * argb->pitch);
                const int step = decoded == SDL_PIXELFORMAT_RGB24 ? 3 : 4;
                for (int x = 0; x < surface->w; ++x, from += step) {
                    // Three-byte pixels carry no alpha and become opaque. With alpha, the hex
                    // bytes 10 20 30 80 give 80102030.
                    std::uint32_t alpha = step == 4 ? from[3] : 0xFFu;
                    to[x] = (alpha << 24) | (std::uint32_t(from[0]) << 16) | (std::uint32_t(from[1]) << 8) |
                            from[2];
                }
            }
            SDL_FreeSurface(surface);
            surface = argb;
        }
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            error = std::string("cannot convert a picture to ARGB8888: ") + SDL_GetError();
            return nullptr;
        }
        surface = converted;
    }
    return std::shared_ptr<Texture>(new Texture(surface));
}

SDL_Texture* Texture::textureFor(const std::shared_ptr<SDL_Renderer>& renderer) {
    return uploadFor(picture_, renderer, Variant::Picture);
}

SDL_Texture* Texture::silhouetteFor(const std::shared_ptr<SDL_Renderer>& renderer) {
    return uploadFor(silhouette_, renderer, Variant::Silhouette);
}

SDL_Texture* Texture::inverseAlphaFor(const std::shared_ptr<SDL_Renderer>& renderer) {
    return uploadFor(inverseAlpha_, renderer, Variant::InverseAlpha);
}

// Returns a copy already scaled and tinted for one particular draw, or null while none is ready or
// worthwhile. A draw earns its copy by staying the current candidate for steadyFrames frames, so a
// picture whose size or tint keeps changing is not baked each time.
SDL_Texture* Texture::steadyFor(const std::shared_ptr<SDL_Renderer>& renderer, const SteadyDraw& draw,
                                std::uint64_t frame) {
    if (!surface_ || draw.width <= 0 || draw.height <= 0 || draw.sourceWidth <= 0 || draw.sourceHeight <= 0)
        return nullptr;
    const bool scaled = draw.width != draw.sourceWidth || draw.height != draw.sourceHeight;
    // Only shrinking: the baked copy is never larger than the picture.
    if (draw.rgb == 0xFFFFFF && !scaled) return nullptr;
    if (std::int64_t(draw.width) * draw.height > std::int64_t(draw.sourceWidth) * draw.sourceHeight)
        return nullptr;
    // Two pointers name the same renderer when neither orders before the other. This compares
    // ownership, so a new renderer at a reused address is not mistaken for the old one.
    if (steady_.texture && steadyBaked_ == draw && !steady_.renderer.owner_before(renderer) &&
        !renderer.owner_before(steady_.renderer)) {
        steadyLastUse_ = frame;
        return steady_.texture;
    }
    // A frame number below the start means the counter was set back. Restarting also keeps the
    // unsigned subtraction below from wrapping.
    if (!(draw == steadyCandidate_) || frame < steadyCandidateSince_) {
        steadyCandidate_ = draw;
        steadyCandidateSince_ = frame;
        return nullptr;
    }
    // Both ends count: a candidate since frame 10 has lasted 3 frames at frame 12.
    if (frame - steadyCandidateSince_ + 1 < steadyFrames) return nullptr;
    // Clearing the old copy first makes uploadFor build a new one, and steadyBaked_ has to be set
    // before that call because the baking reads it.
    release(steady_);
    steadyBaked_ = draw;
    steadyLastUse_ = frame;
    return uploadFor(steady_, renderer, Variant::Steady);
}

// Coverage is computed on the first call and only for pictures with some transparency. The result
// points into surface_ and coverage_, so it goes stale when an upload or reclaim replaces the
// surface.
Blitter::Picture Texture::blitPicture() {
    if (surface_ && !opaque_ && coverage_.empty())
        coverage_ = Blitter::coverageOf(static_cast<const std::uint32_t*>(surface_->pixels),
                                        surface_->pitch / 4, width_, height_);
    return blitPictureOf(surface_, opaque_, coverage_);
}

Blitter::Picture Texture::steadyBlitPicture() const {
    // A view exists only for copies baked on a lending renderer, and its pixels die with that
    // renderer.
    if (!steady_.view || steady_.renderer.expired()) return {};
    return blitPictureOf(steady_.view, false, steadyCoverage_);
}

void Texture::releaseIdleSteady(std::uint64_t frame) {
    // Long enough that a picture drawn both plain and baked is not baked again and again.
    constexpr std::uint64_t idleFrames = 120;
    // A copy last used at frame 100 goes at 221; adding on the right avoids wrapping when frame is
    // the smaller number.
    if (steady_.texture && frame > steadyLastUse_ + idleFrames) {
        release(steady_);
        steadyCoverage_ = {};
    }
}

SDL_Surface* Texture::bakeSteady() const {
    const SteadyDraw& d = steadyBaked_;
    SDL_Surface* baked = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!baked) return nullptr;
    SDL_Rect source{d.sourceX, d.sourceY, d.sourceWidth, d.sourceHeight};
    // A plain scaled copy samples the texels that SDL's scaled draw of the same sizes samples.
    auto* from = const_cast<SDL_Surface*>(surface_);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(from, &mode);
    // With blending on, the blit would mix the picture into the blank target instead of copying
    // its colour and alpha. The mode belongs to the shared surface, so it is restored even when
    // the blit fails.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    int failed = SDL_BlitScaled(from, &source, baked, nullptr);
    SDL_SetSurfaceBlendMode(from, mode);
    if (failed != 0) {
        SDL_FreeSurface(baked);
        return nullptr;
    }
    if (d.rgb != 0xFFFFFF) {
        const std::uint32_t r = (d.rgb >> 16) & 0xFF, g = (d.rgb >> 8) & 0xFF, b = d.rgb & 0xFF;
        for (int y = 0; y < baked->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(baked->pixels) +
                                                         std::ptrdiff_t(y) * baked->pitch);
            for (int x = 0; x < baked->w; ++x) {
                // As SDL modulates a texel by a colour.
                std::uint32_t p = row[x];
                // Alpha stays as it is; a channel of 200 under a tint of 128 becomes 200 * 128 /
                // 255 = 100.
                row[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * r / 255) << 16) |
                         ((((p >> 8) & 0xFF) * g / 255) << 8) | ((p & 0xFF) * b / 255);
            }
        }
    }
    return baked;
}

// The upload has to succeed before the texture's own surface is freed, so a failure leaves the
// picture intact for the ordinary path. The view goes into surface_ and not into the Upload, so
// that its header has one owner.
SDL_Texture* Texture::uploadLendingPixels(SDL_Renderer* renderer) {
    SDL_Surface* view = nullptr;
    SDL_Texture* texture = uploadViewed(renderer, surface_, view);
    if (!texture) return nullptr;
    SDL_FreeSurface(surface_);
    surface_ = view;
    pixelsLentTo_ = renderer;
    borrowers().insert(this);
    return texture;
}

SDL_Texture* Texture::uploadFor(Upload& upload, const std::shared_ptr<SDL_Renderer>& renderer,
                                Variant variant) {
    if (!surface_ || !renderer) return nullptr;
    bool sameRenderer = !upload.renderer.owner_before(renderer) && !renderer.owner_before(upload.renderer) &&
                        !upload.renderer.expired();
    // A failed upload is remembered too, so it is not retried and logged on every draw with this
    // renderer.
    if (sameRenderer && (upload.texture || upload.failed)) return upload.texture;
    // The upload about to go may hold the only pixels.
    if (variant == Variant::Picture && pixelsLentTo_) takePixelsBack();
    // release checks the old renderer and then clears the whole record, so the new renderer is
    // stored afterwards.
    release(upload);
    upload.renderer = renderer;

    if (variant == Variant::Picture && !pixelsLentTo_ && lendingRenderers().count(renderer.get())) {
        upload.texture = uploadLendingPixels(renderer.get());
        if (upload.texture) return upload.texture;
    }
    SDL_Surface* source = surface_;
    if (variant == Variant::Steady && lendingRenderers().count(renderer.get())) {
        // The baked pixels live only in the upload, where a software device's blitter reads them; it
        // bakes them there too, sampling and tinting as bakeSteady does, in one pass.
        const SteadyDraw& d = steadyBaked_;
        const SDL_Rect source{d.sourceX, d.sourceY, d.sourceWidth, d.sourceHeight};
        const SDL_Rect bounds{0, 0, width_, height_};
        SDL_Rect inside{};
        if (SDL_IntersectRect(&source, &bounds, &inside) && SDL_RectEquals(&inside, &source)) {
            upload.texture = createViewed(renderer.get(), d.width, d.height, upload.view);
            Blitter baker;
            const SDL_Color tint{std::uint8_t(d.rgb >> 16), std::uint8_t(d.rgb >> 8), std::uint8_t(d.rgb),
                                 255};
            // The empty coverage becomes a null pointer, so nothing refers to the temporary
            // vector. On failure the release also clears the renderer, which is why it is set
            // again before the ordinary path below.
            if (upload.texture &&
                (!baker.setTarget(upload.view) || !baker.copy(blitPictureOf(surface_, opaque_, {}), source,
                                                              {0, 0, d.width, d.height}, tint, false))) {
                release(upload);
                upload.renderer = renderer;
            }
        } else {
            SDL_Surface* baked = bakeSteady();
            upload.texture = baked ? uploadViewed(renderer.get(), baked, upload.view) : nullptr;
            if (baked) SDL_FreeSurface(baked);
        }
        if (upload.texture) {
            steadyCoverage_ = Blitter::coverageOf(static_cast<const std::uint32_t*>(upload.view->pixels),
                                                  upload.view->pitch / 4, upload.view->w, upload.view->h);
            return upload.texture;
        }
    }
    if (variant == Variant::Steady) {
        source = bakeSteady();
    } else if (variant != Variant::Picture) {
        // Both variants rewrite pixels, so they work on a copy and leave surface_ untouched.
        source = SDL_DuplicateSurface(surface_);
        if (source) {
            SDL_LockSurface(source);
            for (int y = 0; y < source->h; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) +
                                                             std::ptrdiff_t(y) * source->pitch);
                for (int x = 0; x < source->w; ++x) {
                    // ARGB8888: white keeps the alpha byte; flipping it inverts the alpha.
                    row[x] |= 0x00FFFFFFu;
                    // In hex, 40112233 has become 40FFFFFF and now turns into BFFFFFFF.
                    if (variant == Variant::InverseAlpha) row[x] ^= 0xFF000000u;
                }
            }
            SDL_UnlockSurface(source);
        }
    }
    upload.texture = source ? SDL_CreateTextureFromSurface(renderer.get(), source) : nullptr;
    if (source && source != surface_) SDL_FreeSurface(source);
    if (!upload.texture) {
        upload.failed = true;
        Log::warning(tag, std::string("cannot upload a ") + std::to_string(width_) + " x " +
                              std::to_string(height_) + " picture: " + SDL_GetError());
    }
    return upload.texture;
}

void Texture::release(Upload& upload) {
    // A view's pixels belong to the texture; freeing the view frees only its header.
    if (upload.view) SDL_FreeSurface(upload.view);
    // An expired renderer has already freed its textures.
    if (upload.texture && !upload.renderer.expired()) SDL_DestroyTexture(upload.texture);
    // A blank record makes a second release harmless and lets a failed upload be tried again.
    upload = Upload{};
}

} // namespace engine
