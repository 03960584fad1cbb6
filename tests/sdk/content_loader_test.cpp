/*
 * Follows pictures through the content loader: a key goes in, its bytes come from a folder, a disk
 * cache or a small local HTTP server, are checked and decoded, and return as a sprite through a
 * completion on the main thread in a later frame. Ask wraps a request in an Arrival and enforces
 * those completion rules, while StepUntil runs the frames that deliver it. The loader's counters,
 * its reference counts and the server's connections then show where a picture came from and
 * whether work was shared. Reachability and the image codec are shared by the whole process, so
 * whatever changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "sdk/content/LocalContentLoader.h"
#include "support/TinyServer.h"
#include "support/WorldFixture.h"

namespace {

using engine::FileSystem;
using engine::LogLevel;
using engine::Sprite;
using sdk::content::Handle;
using sdk::content::LocalContentLoader;
using sdk::content::LocalContentLoaderSettings;
using storage_test::LogCapture;
using storage_test::TempFolder;
using testing_support::TinyServer;

// Serves both as a source folder for loaders and as the supply of real JPEG bytes for test servers
// and caches.
const std::string kPackagedContent = std::string(JIGSAW_ASSET_DIR) + "/content";

// A missing picture is recorded as a failure but gives empty text, because gtest's ASSERT macros
// cannot be used in a function that returns a value.
std::string Picture(const std::string& key) {
    auto bytes = FileSystem::ReadText(FileSystem::Combine(kPackagedContent, key + ".jpg"));
    EXPECT_TRUE(bytes) << "the generated content has no " << key;
    return bytes.value_or("");
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Serves the given paths with their bytes (and the right Content-Length); anything else is a 404.
TinyServer::Handler Serve(std::map<std::string, std::string> files) {
    // The map is moved into the handler, which therefore depends on nothing of the caller's.
    return [files = std::move(files)](const std::string& head) {
        const auto it = files.find(testing_support::PathOf(head));
        if (it == files.end()) return TinyServer::Reply{testing_support::Response(404, "Not Found", "")};
        // A file whose whole content is the text 500 is a marker asking for a server error; it is
        // never sent as a body.
        if (it->second == "500") return TinyServer::Reply{testing_support::Response(500, "Oops", "")};
        return TinyServer::Reply{
            testing_support::Response(200, "OK", it->second, "Content-Type: image/jpeg\r\n")};
    };
}

// The timeouts of 2 and 5 seconds stay below the 10 that StepUntil waits, so a stalled connection
// ends as a failed load and not as a wait that ran out.
LocalContentLoaderSettings FromServer(const std::string& baseUrl, const std::string& cacheFolder) {
    LocalContentLoaderSettings settings;
    settings.baseUrl = baseUrl;
    settings.cacheFolder = cacheFolder;
    settings.connectTimeoutSeconds = 2;
    settings.timeoutSeconds = 5;
    return settings;
}

// Leaves the base address at its empty default, which makes the folder the source.
LocalContentLoaderSettings FromFolder(const std::string& folder) {
    LocalContentLoaderSettings settings;
    settings.contentFolder = folder;
    return settings;
}

class ContentLoaderTest : public testing_support::WorldTest {
protected:
    // The codec is installed for the whole process, so once for the suite is enough. A test that
    // swaps it has to put this one back.
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }
    // Set before each test and again after it, so an offline test affects neither its neighbours
    // here nor other suites.
    void SetUp() override { SetOnline(true); }
    void TearDown() override { SetOnline(true); }

    static void SetOnline(bool online) {
        engine::Application::internetReachability =
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable;
    }

    // One request and what its completion brought.
    struct Arrival {
        Handle handle = 0;
        int requestFrame = 0;
        bool done = false;
        std::shared_ptr<Sprite> sprite;
    };

    // Every completion, whatever the test, must come once, on the main thread, at a later frame
    // than its request, with its own handle.
    Arrival& Ask(LocalContentLoader& loader, const std::string& key) {
        // Appending to a deque leaves its other elements where they are, so references from
        // earlier calls stay good while more requests are made. The fixture owns the arrivals, so
        // they also outlive any loader made inside a test.
        Arrival& arrival = arrivals_.emplace_back();
        arrival.requestFrame = engine::Time::frameCount;
        Arrival* a = &arrival;
        arrival.handle = loader.LoadSprite(key, [a](Handle handle, std::shared_ptr<Sprite> sprite) {
            EXPECT_FALSE(a->done) << "a completion ran twice";
            // a->handle is filled from LoadSprite's return value, so a completion that ran inside
            // that call would find 0 here and fail.
            EXPECT_EQ(handle, a->handle);
            EXPECT_TRUE(engine::MainThread::IsMainThread());
            EXPECT_GT(engine::Time::frameCount, a->requestFrame) << "completed in the frame of its request";
            a->done = true;
            a->sprite = std::move(sprite);
        });
        // A key that cannot load gets a real handle too; its failure arrives later, as a
        // completion with no sprite.
        EXPECT_NE(arrival.handle, sdk::content::kNoHandle);
        EXPECT_FALSE(arrival.done) << "completed inside LoadSprite";
        return arrival;
    }

    // Steps frames until `done` holds; bounded, so a load that never ends fails instead of hanging.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        // Limited by time and not by frames, since downloads and decodes take real time on other
        // threads. The steady clock does not jump when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // Reached only while the condition is false, so one met by the last step wins over the
            // deadline.
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Arrived(const Arrival& a) {
        return StepUntil([&a] { return a.done; });
    }

    // Frames with pauses, for the worker and the network to deliver anything they still would.
    void Linger() {
        // At least 100 ms in all. Tests call this before checking that something did not happen,
        // since a stray completion needs frames in which to run.
        for (int i = 0; i < 20; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    std::deque<Arrival> arrivals_;  // stable addresses for the callbacks
};

TEST_F(ContentLoaderTest, RequestsForOneKeyShareOneDownloadAndOneSprite) {
    const std::string jpeg = Picture("1_1");
    // Decoded here from the same bytes, as the reference for the size and pixels of the loader's
    // sprite.
    engine::DecodedImage expected;
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::Decode(Bytes(jpeg), expected, error)) << error;

    // The base address works with and without its trailing slash.
    for (const std::string base : {"/pics", "/pics/"}) {
        SCOPED_TRACE(base);
        TinyServer server(Serve({{"/pics/1_1.jpg", jpeg}}), 3);
        // A new cache for each round; otherwise the second would find the picture on disk and
        // never connect.
        TempFolder cache;
        LocalContentLoader loader(FromServer(server.Url(base), cache.path()));

        Arrival& first = Ask(loader, "1_1");
        // No frame has run since the first request, so this one finds the key still loading and
        // has to join it.
        Arrival& second = Ask(loader, "1_1");
        EXPECT_NE(first.handle, second.handle);
        // A reference counts from the request on, not from the delivery.
        EXPECT_EQ(loader.ReferenceCount("1_1"), 2);
        ASSERT_TRUE(StepUntil([&] { return first.done && second.done; }));

        ASSERT_TRUE(first.sprite);
        // Compares pointers: both callers must hold the same object, not equal copies.
        EXPECT_EQ(first.sprite, second.sprite);
        EXPECT_EQ(server.connections(), 1);
        ASSERT_EQ(server.heads().size(), 1u);
        EXPECT_EQ(testing_support::PathOf(server.heads()[0]), "/pics/1_1.jpg");
        EXPECT_EQ(loader.stats().downloads, 1);
        EXPECT_EQ(loader.stats().decodes, 1);

        // Shaped like the packaged pictures: the whole picture, pivot in the centre, a unit a pixel.
        const Sprite& sprite = *first.sprite;
        ASSERT_TRUE(sprite.texture());
        EXPECT_EQ(sprite.texture()->width(), expected.width);
        EXPECT_EQ(sprite.texture()->height(), expected.height);
        // Given both ends of both ranges, std::equal compares the lengths as well as the bytes.
        EXPECT_TRUE(std::equal(sprite.texture()->data().begin(), sprite.texture()->data().end(),
                               expected.rgba.begin(), expected.rgba.end()));
        EXPECT_EQ(sprite.rect(), engine::Rect(0, 0, float(expected.width), float(expected.height)));
        EXPECT_EQ(sprite.pivot().x, 0.5f);
        EXPECT_EQ(sprite.pivot().y, 0.5f);
        EXPECT_EQ(sprite.pixelsPerUnit(), 1.f);
        // The cache holds the downloaded bytes as they came, not a picture encoded anew.
        EXPECT_EQ(FileSystem::ReadText(cache / "1_1.jpg").value_or(""), jpeg);

        // Asked again once loaded: the same sprite, from memory, still at a later frame.
        Arrival& third = Ask(loader, "1_1");
        ASSERT_TRUE(Arrived(third));
        EXPECT_EQ(third.sprite, first.sprite);
        EXPECT_EQ(server.connections(), 1);
        EXPECT_EQ(loader.stats().decodes, 1);
        // The first two handles were never released, so this request makes three.
        EXPECT_EQ(loader.ReferenceCount("1_1"), 3);
    }
}

TEST_F(ContentLoaderTest, PackagedContentIsTheDefaultSource) {
    // The data path has to be right only while the loader is built. It is cleared straight
    // afterwards so that later tests do not see it, and the loads below still work because the
    // loader has worked out its folder by then.
    engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
    LocalContentLoader loader;
    engine::Paths::SetDataPath("");
    EXPECT_EQ(loader.contentFolder(), FileSystem::Combine(JIGSAW_ASSET_DIR, "content"));
    EXPECT_EQ(loader.baseUrl(), "");

    Arrival& first = Ask(loader, "1_1");
    Arrival& second = Ask(loader, "1_1");
    ASSERT_TRUE(StepUntil([&] { return first.done && second.done; }));
    ASSERT_TRUE(first.sprite);
    EXPECT_EQ(first.sprite, second.sprite);
    EXPECT_EQ(first.sprite->texture()->width(), 1200);
    EXPECT_EQ(loader.stats().fileReads, 1);
    EXPECT_EQ(loader.stats().decodes, 1);

    // A PNG under the key's name serves too; an address that is not http(s) is refused for the folder.
    TempFolder folder;
    // The width of 6 and the green value of 200 are looked for below, to show that this very file
    // was loaded.
    engine::Texture2D small(6, 4);
    small.Fill({10, 200, 30, 255});
    const auto png = small.EncodeToPNG();
    ASSERT_TRUE(FileSystem::WriteAtomic(folder / "tiny.png", std::span<const std::uint8_t>(png)));
    LogCapture log;
    LocalContentLoaderSettings settings = FromFolder(folder.path());
    // The folder is set as well, so the loader has a source left once it refuses this address.
    // After the refusal baseUrl() reads as empty.
    settings.baseUrl = "file:///etc/";
    LocalContentLoader pngLoader(settings);
    EXPECT_TRUE(log.Has(LogLevel::Error, "not an http:// or https:// address")) << log.All();
    EXPECT_EQ(pngLoader.baseUrl(), "");
    Arrival& tiny = Ask(pngLoader, "tiny");
    ASSERT_TRUE(Arrived(tiny));
    ASSERT_TRUE(tiny.sprite);
    EXPECT_EQ(tiny.sprite->texture()->width(), 6);
    EXPECT_EQ(tiny.sprite->texture()->GetPixel32(0, 0).g, 200);
}

TEST_F(ContentLoaderTest, ReleasingTheLastHandleLetsTheTextureGo) {
    LocalContentLoader loader(FromFolder(kPackagedContent));
    Arrival& first = Ask(loader, "1_1");
    Arrival& second = Ask(loader, "1_1");
    ASSERT_TRUE(StepUntil([&] { return first.done && second.done; }));
    ASSERT_TRUE(first.sprite);

    std::shared_ptr<Sprite> held = first.sprite;  // what the game still shows
    // A weak pointer does not keep the texture alive, so it tells when the last owner has let go.
    std::weak_ptr<engine::Texture2D> texture = held->texture();
    // The arrivals' own copies must go first, or they would keep the sprite alive whatever the
    // loader did.
    first.sprite.reset();
    second.sprite.reset();

    // Two requests gave two references. The first release takes the count from 2 to 1 and the
    // picture stays; the second takes it to 0 and the loader drops it.
    loader.Release(first.handle);
    EXPECT_TRUE(loader.IsLoaded("1_1"));
    EXPECT_EQ(loader.ReferenceCount("1_1"), 1);
    loader.Release(second.handle);
    EXPECT_FALSE(loader.IsLoaded("1_1"));
    EXPECT_EQ(loader.ReferenceCount("1_1"), 0);
    EXPECT_FALSE(texture.expired()) << "the game's copy keeps it";
    // This is the last copy held by the test, so the texture can only expire here if the loader
    // gave up its own.
    held.reset();
    EXPECT_TRUE(texture.expired()) << "the loader still holds the texture";

    // Releasing twice, an unknown handle or none changes nothing and says so at debug level.
    const LogLevel level = engine::Log::MinLevel();
    engine::Log::SetMinLevel(LogLevel::Debug);
    {
        LogCapture log;
        // A handle already released, a number never given out and the null handle: three calls,
        // three messages.
        for (Handle handle : {second.handle, Handle{987654}, sdk::content::kNoHandle}) loader.Release(handle);
        EXPECT_EQ(log.Count(LogLevel::Debug), 3) << log.All();
        EXPECT_TRUE(log.Has(LogLevel::Debug, "not in use"));
    }
    engine::Log::SetMinLevel(level);

    // Once let go, the next request loads the picture again.
    Arrival& again = Ask(loader, "1_1");
    ASSERT_TRUE(Arrived(again));
    EXPECT_TRUE(again.sprite);
    // One read for the first load and one for this: nothing was kept after the last release.
    EXPECT_EQ(loader.stats().fileReads, 2);
}

TEST_F(ContentLoaderTest, AReleasedRequestNeverCompletes) {
    LocalContentLoader loader(FromFolder(kPackagedContent));

    // Released while its key loads for someone else.
    Arrival& gone = Ask(loader, "1_1");
    Arrival& kept = Ask(loader, "1_1");
    // Takes away one waiter only; the load goes on for the other.
    loader.Release(gone.handle);
    ASSERT_TRUE(Arrived(kept));
    EXPECT_TRUE(kept.sprite);
    EXPECT_EQ(loader.ReferenceCount("1_1"), 1);

    // Released after the key had loaded, before its own completion came.
    Arrival& late = Ask(loader, "1_1");
    // The picture is in memory by now, but its completion still waits for a later frame, which
    // leaves this gap to release it in.
    loader.Release(late.handle);

    // Released while nobody else wants the key: the result is dropped when it arrives.
    Arrival& lone = Ask(loader, "1_2");
    loader.Release(lone.handle);
    // Waits until the unwanted load has wound up. Before that, the checks below would prove
    // nothing about what becomes of its result.
    ASSERT_TRUE(StepUntil([&] { return !loader.IsLoading("1_2"); }));
    Linger();

    // Asked only after Linger, so a completion that was wrongly left queued has had frames to run
    // in.
    EXPECT_FALSE(gone.done);
    EXPECT_FALSE(late.done);
    EXPECT_FALSE(lone.done);
    EXPECT_FALSE(loader.IsLoaded("1_2"));
    EXPECT_EQ(loader.ReferenceCount("1_2"), 0);
    EXPECT_EQ(loader.ReferenceCount("1_1"), 1);
}

// The selection scene starts its next preload from the completion of the last, and a scene may
// release from inside one: the loader must not be holding anything across the call.
TEST_F(ContentLoaderTest, CompletionsMayRequestAndRelease) {
    LocalContentLoader loader(FromFolder(kPackagedContent));
    std::vector<std::string> seen;
    // Declared before it is assigned, so that the lambda can pass itself to the next request.
    std::function<void(Handle, std::shared_ptr<Sprite>)> chain;
    Handle other = 0;
    // The first call releases both handles, which takes the count to zero inside a completion, and
    // then asks for the same key again. The second call only releases, which ends the chain.
    chain = [&](Handle handle, std::shared_ptr<Sprite> sprite) {
        // The texture carries the key as its name, so the list shows which picture each call
        // brought.
        seen.push_back(sprite ? sprite->texture()->name : "none");
        loader.Release(handle);
        // On the second call this handle is already released, so the repeat has to be harmless.
        loader.Release(other);  // the other waiter of the same key, not yet called
        if (seen.size() == 1) loader.LoadSprite("1_1", chain);
    };
    loader.LoadSprite("1_1", chain);
    // Requested before any frame runs, so other has its value by the time chain is first called.
    other = loader.LoadSprite("1_1", [&](Handle, std::shared_ptr<Sprite>) { seen.push_back("other"); });
    ASSERT_TRUE(StepUntil([&] { return seen.size() >= 2; }));
    Linger();
    // The word "other" must be missing: its request was released while its turn was still to come.
    EXPECT_EQ(seen, (std::vector<std::string>{"1_1", "1_1"}));
    EXPECT_FALSE(loader.IsLoaded("1_1"));
    EXPECT_EQ(loader.ReferenceCount("1_1"), 0);
    // The count fell to zero between the two requests, so the second one had to read the file
    // again.
    EXPECT_EQ(loader.stats().fileReads, 2);
}

TEST_F(ContentLoaderTest, KeysThatCannotLoadCompleteWithNone) {
    const std::string jpeg = Picture("1_1");
    // The first half keeps its proper JPEG header, so a check of the opening bytes alone would
    // accept it.
    const std::string cutJpeg = jpeg.substr(0, jpeg.size() / 2);
    engine::Texture2D small(8, 8);
    const auto png = small.EncodeToPNG();
    // IEND is the closing chunk of a PNG and carries no data: 4 bytes of length, 4 of type and 4
    // of checksum make the 12 removed.
    const std::string cutPng(png.begin(), png.end() - 12);  // without its IEND chunk

    // Whole pictures where a key that escapes its folder would land, so only validation stops it.
    TempFolder root;
    // One level below the root, so that the key ../x would lead to the whole picture at
    // root/x.jpg.
    const std::string folder = root / "content";
    ASSERT_TRUE(FileSystem::CreateFolders(FileSystem::Combine(folder, "a")));
    storage_test::WriteFile(root / "x.jpg", jpeg);
    storage_test::WriteFile(FileSystem::Combine(folder, "a/b.jpg"), jpeg);
    storage_test::WriteFile(FileSystem::Combine(folder, "cut.jpg"), cutJpeg);
    storage_test::WriteFile(FileSystem::Combine(folder, "cutpng.png"), cutPng);
    storage_test::WriteFile(FileSystem::Combine(folder, "text.jpg"), "hello, not a picture");
    TinyServer server(Serve({{"/c/cut.jpg", cutJpeg}, {"/c/broken.jpg", "500"}, {"/c/text.jpg", "hello"}}),
                      8);

    enum Source { Folder, Server };
    struct Case {
        std::string key;
        Source source;
        std::string reason;  // in the warning
    };
    // Refused keys are tried against both sources. The key 9_99 is well formed but has no picture,
    // which keeps "does not exist" apart from "not allowed"; the folder and the server word that
    // failure differently.
    const Case cases[] = {
        {"../x", Folder, "invalid key"},
        {"a/b", Folder, "invalid key"},
        {"", Folder, "invalid key"},
        {"x.jpg", Server, "invalid key"},
        {"a b", Server, "invalid key"},
        {"a\nb", Server, "invalid key"},
        {std::string(101, 'k'), Server, "invalid key"},
        {"9_99", Folder, "no such picture"},
        {"cut", Folder, "cut short"},
        {"cutpng", Folder, "cut short"},
        {"text", Folder, "not a PNG or JPEG"},
        {"9_99", Server, "HTTP 404"},
        {"broken", Server, "download failed"},
        {"cut", Server, "cut short"},
        {"text", Server, "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\" from the " + (c.source == Folder ? "folder" : "server"));
        // These keys must be turned away before any read, download, decode or connection, as the
        // counters below confirm.
        const bool invalid = c.reason == "invalid key";
        TempFolder cacheRoot;
        // Names a folder that does not exist yet, so its absence afterwards shows that a failed
        // load does not even create the cache.
        const std::string cache = cacheRoot / "cache";
        // The server is shared by all the cases, so only the change in this number says anything
        // about one of them.
        const int connectionsBefore = server.connections();
        LogCapture log;
        LocalContentLoader loader(c.source == Folder ? FromFolder(folder)
                                                     : FromServer(server.Url("/c/"), cache));

        Arrival& arrival = Ask(loader, c.key);
        ASSERT_TRUE(Arrived(arrival));
        EXPECT_FALSE(arrival.sprite);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.reason)) << log.All();
        // A warning also quotes its key, except that for an invalid key only the reason is
        // required.
        if (!invalid) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, "\"" + c.key + "\"")) << log.All();
        }
        EXPECT_FALSE(loader.IsLoaded(c.key));
        // A failed load leaves no reference behind, although its caller was given a handle.
        EXPECT_EQ(loader.ReferenceCount(c.key), 0);
        loader.Release(arrival.handle);  // harmless

        EXPECT_FALSE(FileSystem::Exists(cache)) << "nothing failed is cached";
        if (invalid) {
            EXPECT_EQ(loader.stats().fileReads, 0);
            EXPECT_EQ(loader.stats().downloads, 0);
            EXPECT_EQ(loader.stats().decodes, 0);
            EXPECT_EQ(server.connections(), connectionsBefore);
        }
    }
}

// The loader itself refuses a file cut short, so a lenient decoder (SDL's own loader pads a cut
// JPEG with grey) can never put half a picture on screen.
TEST_F(ContentLoaderTest, ACutFileIsRefusedWhateverTheDecoder) {
    // While it lives, any bytes decode to a picture of one pixel, so a refusal can only come from
    // the loader. The destructor brings the SDL codec back even when a failed assertion ends the
    // test early.
    struct LenientCodec {
        LenientCodec() {
            engine::ImageCodec::Install(
                [](std::span<const std::uint8_t>, engine::DecodedImage& out, std::string&) {
                    out.width = out.height = 1;
                    out.rgba = {1, 2, 3, 255};
                    return true;
                },
                nullptr);
        }
        ~LenientCodec() { engine::sdl::InstallSdlImageCodec(); }
    };
    const std::string jpeg = Picture("1_1");
    engine::Texture2D small(4, 4);
    // Encoded while the SDL codec is still installed; the lenient one goes in further down.
    const auto encoded = small.EncodeToPNG();
    const std::string png(encoded.begin(), encoded.end());
    // Zero bytes after the end of a JPEG are accepted, but one byte less breaks its two-byte end
    // marker. The cut PNG lacks just the 4 checksum bytes of its last chunk, and the header-only
    // one is the 8-byte signature with nothing behind it.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"whole_jpeg", jpeg, true},
        {"zero_padded_jpeg", jpeg + std::string(16, '\0'), true},
        {"cut_jpeg", jpeg.substr(0, jpeg.size() - 1), false},
        {"whole_png", png, true},
        {"cut_png", png.substr(0, png.size() - 4), false},
        {"header_only_png", png.substr(0, 8), false},
        {"no_picture", "GIF89a", false},
    };
    TempFolder folder;
    // PNG bytes are stored under .jpg as well, so the loader has to tell the kind from the content
    // and not from the name.
    for (const auto& c : cases) storage_test::WriteFile(folder / (std::string(c.name) + ".jpg"), c.bytes);

    // Made before the loader and so destroyed after it: the codec does not change while the loader
    // still exists.
    LenientCodec lenient;
    LocalContentLoader loader(FromFolder(folder.path()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrival& arrival = Ask(loader, c.name);
        ASSERT_TRUE(Arrived(arrival));
        EXPECT_EQ(arrival.sprite != nullptr, c.loads);
    }
}

TEST_F(ContentLoaderTest, TheDiskCacheServesTheNextRunWithoutARequest) {
    const std::string jpeg = Picture("1_1");
    // Outlives the blocks below. Each block is one run with its own server and loader, and this
    // folder is all that passes between them.
    TempFolder cache;
    {
        TinyServer server(Serve({{"/c/1_1.jpg", jpeg}}));
        LocalContentLoader loader(FromServer(server.Url("/c/"), cache.path()));
        Arrival& arrival = Ask(loader, "1_1");
        ASSERT_TRUE(Arrived(arrival));
        ASSERT_TRUE(arrival.sprite);
        EXPECT_EQ(server.connections(), 1);
    }
    EXPECT_EQ(storage_test::ReadFile(cache / "1_1.jpg"), jpeg);
    // No file with the temporary marker is left beside the finished picture.
    EXPECT_TRUE(storage_test::NamesWith(cache.path(), FileSystem::TempMarker()).empty());

    {
        TinyServer server(Serve({{"/c/1_1.jpg", jpeg}}));
        LocalContentLoader loader(FromServer(server.Url("/c/"), cache.path()));
        Arrival& arrival = Ask(loader, "1_1");
        ASSERT_TRUE(Arrived(arrival));
        EXPECT_TRUE(arrival.sprite);
        // The server has the picture ready, so the lack of a connection is the cache's doing.
        EXPECT_EQ(server.connections(), 0);
        EXPECT_EQ(loader.stats().downloads, 0);
        // The one read is that of the cached copy.
        EXPECT_EQ(loader.stats().fileReads, 1);
    }

    // A damaged cached copy is thrown away and downloaded again.
    storage_test::WriteFile(cache / "1_1.jpg", jpeg.substr(0, jpeg.size() - 100));
    {
        TinyServer server(Serve({{"/c/1_1.jpg", jpeg}}));
        LocalContentLoader loader(FromServer(server.Url("/c/"), cache.path()));
        LogCapture log;
        Arrival& arrival = Ask(loader, "1_1");
        ASSERT_TRUE(Arrived(arrival));
        EXPECT_TRUE(arrival.sprite);
        EXPECT_EQ(server.connections(), 1);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "damaged")) << log.All();
    }
    // The whole picture has replaced the damaged copy, so a further run could use the cache again.
    EXPECT_EQ(storage_test::ReadFile(cache / "1_1.jpg"), jpeg);
}

TEST_F(ContentLoaderTest, OfflineOnlyCachedAndPackagedPicturesLoad) {
    TempFolder cache;
    storage_test::WriteFile(cache / "1_1.jpg", Picture("1_1"));
    // The server has both pictures, so being offline is the only reason for 1_2 to fail.
    TinyServer server(Serve({{"/c/1_1.jpg", Picture("1_1")}, {"/c/1_2.jpg", Picture("1_2")}}), 2);
    SetOnline(false);

    LocalContentLoader remote(FromServer(server.Url("/c/"), cache.path()));
    LocalContentLoader packaged(FromFolder(kPackagedContent));
    LogCapture log;
    Arrival& cached = Ask(remote, "1_1");
    Arrival& notCached = Ask(remote, "1_2");
    // The same key that fails remotely must load from the folder, which needs no network.
    Arrival& local = Ask(packaged, "1_2");
    ASSERT_TRUE(StepUntil([&] { return cached.done && notCached.done && local.done; }));

    EXPECT_TRUE(cached.sprite);
    EXPECT_FALSE(notCached.sprite);
    EXPECT_TRUE(local.sprite);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "\"1_2\" not loaded: offline")) << log.All();
    // Offline, the loader must not even try to connect.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(remote.stats().downloads, 0);
}

TEST_F(ContentLoaderTest, DestroyingTheLoaderMidLoadIsQuiet) {
    // A server that takes the request and never answers: the download stays in flight.
    TinyServer server(testing_support::Always("", true));
    // Read after the loader is gone, which works because the fixture owns the arrival it points
    // to.
    const Arrival* downloading = nullptr;
    {
        LocalContentLoaderSettings settings = FromServer(server.Url("/c/"), "");
        settings.timeoutSeconds = 60;  // so only an abort ends it within the wait below
        LocalContentLoader loader(settings);
        downloading = &Ask(loader, "1_1");
        // Makes sure that a download is under way when the loader is destroyed at the end of this
        // block.
        ASSERT_TRUE(StepUntil([&] { return server.connections() == 1; }));
    }
    EXPECT_TRUE(StepUntil([&] { return server.clientHungUp(); })) << "the download was not aborted";
    EXPECT_FALSE(downloading->done);

    // Reads and decodes under way on the worker when the loader goes, at different stages.
    std::vector<const Arrival*> orphans;
    // The loader is destroyed at the end of each turn: at once for 0, after one frame for 1, and
    // after a frame and 5 ms more for 2, so the worker is caught at different points.
    for (int i = 0; i < 3; ++i) {
        LocalContentLoader loader(FromFolder(kPackagedContent));
        orphans.push_back(&Ask(loader, "1_1"));
        orphans.push_back(&Ask(loader, "1_2"));
        if (i > 0) Step();
        if (i > 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Linger();
    // The frames in Linger would have run any completion the dead loaders left queued.
    for (const Arrival* orphan : orphans) EXPECT_FALSE(orphan->done);
}

}  // namespace
