/*
 * Tests PluginOptions and its text helpers splitOption and toUnsigned32. The constructor locates a
 * default working directory in the user profile and creates it; parse applies "+key=value"
 * arguments in order and then settles the shader cache path inside the working directory, creating
 * it. Problems finding the default directory are held until parse throws them. Options tests share
 * a TemporaryProfile fixture, while OptionsProfile tests set USERPROFILE and HOME themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "StartupTestSupport.h"
#include "vlr_creo/PluginOptions.h"
#include "vlr_creo/TextConversion.h"

using startup_test::ScopedEnvironment;
using startup_test::TemporaryProfile;
using vlr_creo::PluginOptions;
namespace fs = std::filesystem;

namespace {

// The largest 32-bit unsigned value: the default iterations limit, and what "-1" parses to.
constexpr std::uint32_t Unlimited = 4294967295u;

// The same defaults for every test; nothing here comes from arguments.
PluginOptions defaultOptions()
{
    return PluginOptions(false, Unlimited, L"", 30, false, false, L"", L"");
}

// No program name is prepended, so every element counts as an argument; the c_str pointers stay
// valid because arguments outlives the call.
void parse(PluginOptions& options, const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    options.parse(static_cast<int>(argv.size()), argv.data());
}

// Paths are compared in the wide form the options store them in.
std::wstring wide(const fs::path& path)
{
    return vlr_creo::toWideString(path.string());
}

// The exception's dynamic type name and message, or "" when none is thrown.
std::string failureOf(PluginOptions& options, const std::vector<std::string>& arguments)
{
    try {
        parse(options, arguments);
        return "";
    } catch (const std::exception& error) {
        // typeid of a reference to a polymorphic type names its dynamic type, so a runtime_error
        // and a range_error with equal text still differ.
        return std::string(typeid(error).name()) + ": " + error.what();
    }
}

// Builds the same text from an expected exception, for comparison with failureOf.
std::string failure(const std::exception& expected)
{
    return std::string(typeid(expected).name()) + ": " + expected.what();
}

class Options : public ::testing::Test {
protected:
    TemporaryProfile m_profile;
};

}  // namespace

// Only an argument starting with '+' yields a key or value, split at the first '=' alone, so the
// value keeps any later '='.
TEST(OptionsText, SplitOption)
{
    const struct {
        std::wstring argument, key, value;
    } cases[] = {
        {L"", L"", L""},
        {L"+", L"", L""},
        {L"vlr_start_render=1", L"", L""},
        {L"+vlr_start_render", L"vlr_start_render", L""},
        {L"+key=", L"key", L""},
        {L"+=value", L"", L"value"},
        {L"+vlr_save_image_path=a=b.png", L"vlr_save_image_path", L"a=b.png"},
    };
    for (const auto& c : cases) {
        const auto [key, value] = vlr_creo::splitOption(c.argument);
        EXPECT_EQ(key, c.key) << vlr_creo::toUtf8String(c.argument);
        EXPECT_EQ(value, c.value) << vlr_creo::toUtf8String(c.argument);
    }
}

// Parsing follows stoul in base 10: leading whitespace and a sign are accepted, reading stops at
// the first non-digit ("0x10" gives 0), and a negative value wraps modulo 2^32, so -1 gives
// 4294967295 and -4294967295 gives 1.
TEST(OptionsText, NumbersReadLikeStoulOn32Bits)
{
    const struct {
        std::wstring text;
        std::uint32_t value;
    } good[] = {
        {L"25fps", 25},      {L" \t\n42", 42},           {L"+7", 7},   {L"-1", Unlimited},
        {L"-4294967295", 1}, {L"4294967295", Unlimited}, {L"0x10", 0}, {L"007", 7},
    };
    for (const auto& c : good)
        EXPECT_EQ(vlr_creo::toUnsigned32(c.text), c.value) << vlr_creo::toUtf8String(c.text);

    // The last two literals join into one string; a no-break space does not count as leading
    // whitespace.
    for (const std::wstring text : {L"fps", L"", L"-", L" ", L"+-1",
                                    L"\u00A0"
                                    L"1"}) {
        try {
            vlr_creo::toUnsigned32(text);
            ADD_FAILURE() << "accepted " << vlr_creo::toUtf8String(text);
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "invalid stoul argument");
        }
    }
    // Anything beyond 32 bits, of either sign, is out of range.
    for (const std::wstring text : {L"4294967296", L"-4294967296", L"99999999999999999999999"}) {
        try {
            vlr_creo::toUnsigned32(text);
            ADD_FAILURE() << "accepted " << vlr_creo::toUtf8String(text);
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "stoul argument out of range");
        }
    }
}

TEST_F(Options, ArgumentsSetTheirOptions)
{
    // Member defaults equal defaultOptions, so each row names only what its arguments change.
    struct Expected {
        bool startRender = false;
        std::uint32_t maxIterations = Unlimited;
        std::wstring saveImagePath = {};
        std::uint32_t frameRate = 30;
        bool async = false;
        bool ignoreRenderErrors = false;
    };
    // Flags take no value, "1" or "true", case-sensitive. A later start_render never clears an
    // earlier one, yet after ignore_render_errors=1 a bare ignore_render_errors gives false while
    // "=no" keeps true. Unknown, upper-case or unprefixed arguments are skipped.
    const struct {
        std::vector<std::string> arguments;
        Expected expected;
    } cases[] = {
        {{}, {}},
        {{"+vlr_start_render"}, {.startRender = true}},
        {{"+vlr_start_render=1"}, {.startRender = true}},
        {{"+vlr_start_render=true"}, {.startRender = true}},
        {{"+vlr_start_render=0"}, {}},
        {{"+vlr_start_render=yes"}, {}},
        {{"+vlr_start_render=TRUE"}, {}},
        {{"+vlr_start_render", "+vlr_start_render=0"}, {.startRender = true}},
        {{"+ignore_render_errors"}, {}},
        {{"+ignore_render_errors=1"}, {.ignoreRenderErrors = true}},
        {{"+ignore_render_errors=true"}, {.ignoreRenderErrors = true}},
        {{"+ignore_render_errors=1", "+ignore_render_errors=no"}, {.ignoreRenderErrors = true}},
        {{"+ignore_render_errors=1", "+ignore_render_errors"}, {}},
        {{"+async=true"}, {.async = true}},
        {{"+display_frame_rate=25fps"}, {.frameRate = 25}},
        {{"+vlr_max_iterations_count=10"}, {.maxIterations = 10}},
        {{"+vlr_max_iterations_count=10", "+vlr_max_iterations_count=-1"}, {}},
        {{"+vlr_save_image_path=a=b.png"}, {.saveImagePath = L"a=b.png"}},
        {{"+vlr_save_image_path=\xCE\xA9.png"}, {.saveImagePath = L"\u03A9.png"}},
        {{"xtop", "vlr_start_render=1", "+", "+unknown=1", "+=1", "+VLR_START_RENDER", "+async=1=1"}, {}},
    };
    for (const auto& c : cases) {
        PluginOptions options = defaultOptions();
        parse(options, c.arguments);
        const std::string row = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.m_startRender, c.expected.startRender) << row;
        EXPECT_EQ(options.m_maxIterationsCount, c.expected.maxIterations) << row;
        EXPECT_EQ(options.m_saveImagePath, c.expected.saveImagePath) << row;
        EXPECT_EQ(options.m_displayFrameRate, c.expected.frameRate) << row;
        EXPECT_EQ(options.m_async, c.expected.async) << row;
        EXPECT_EQ(options.m_ignoreRenderErrors, c.expected.ignoreRenderErrors) << row;
        // No row sets a working directory, so it is always the profile default.
        EXPECT_EQ(options.m_workdirPath, wide(m_profile.workdir())) << row;
    }
}

TEST_F(Options, BadArgumentsFailWithTheirMessages)
{
    // A plain file, for the case where workdir_path names something that is not a directory.
    const fs::path file = m_profile.path() / "file.txt";
    startup_test::writeFile(file, "x");
    const struct {
        std::vector<std::string> arguments;
        std::string failure;
    } cases[] = {
        {{"+display_frame_rate=fps"}, failure(std::invalid_argument("invalid stoul argument"))},
        {{"+vlr_max_iterations_count=4294967296"}, failure(std::out_of_range("stoul argument out of range"))},
        {{"+display_frame_rate=0"}, failure(std::runtime_error("display frame rate can't be 0"))},
        {{"+vlr_max_iterations_count=0"}, failure(std::runtime_error("max iterations count can't be 0"))},
        {{"+vlr_save_image_path=\xFF"}, failure(std::range_error("bad conversion"))},
        {{"+workdir_path=" + file.string()},
         failure(std::runtime_error("Working directory \"" + file.string() + "\" is not directory"))},
        {{"+workdir_path=" + (m_profile.path() / "missing").string()},
         failure(std::runtime_error("Working directory \"" + (m_profile.path() / "missing").string() +
                                    "\" is not directory"))},
    };
    for (const auto& c : cases) {
        PluginOptions options = defaultOptions();
        EXPECT_EQ(failureOf(options, c.arguments), c.failure) << ::testing::PrintToString(c.arguments);
    }

    PluginOptions options = defaultOptions();
    // Parsing stops at the first failing argument: earlier ones stay applied and later ones are
    // never read.
    EXPECT_NE(failureOf(options, {"+vlr_start_render", "+display_frame_rate=x", "+async=1"}), "");
    EXPECT_TRUE(options.m_startRender) << "earlier arguments stay set";
    EXPECT_FALSE(options.m_async) << "later arguments are not read";
}

TEST_F(Options, DefaultWorkdirAndShaderCacheAreCreated)
{
    PluginOptions options = defaultOptions();
    // The constructor has already created the default working directory.
    EXPECT_TRUE(fs::is_directory(m_profile.workdir()));
    EXPECT_EQ(options.m_workdirPath, wide(m_profile.workdir()));
    EXPECT_EQ(options.m_shaderCachePath, L"") << "settled by parse";

    parse(options, {});
    EXPECT_EQ(options.m_shaderCachePath, wide(m_profile.workdir() / "shaders"));
    // parse puts the shader cache under the working directory and creates it.
    EXPECT_TRUE(fs::is_directory(m_profile.workdir() / "shaders"));

    PluginOptions again = defaultOptions();  // everything exists now
    // An empty workdir_path value falls back to the default directory.
    parse(again, {"+workdir_path="});
    EXPECT_EQ(again.m_workdirPath, wide(m_profile.workdir()));
}

TEST_F(Options, FirstStartsAtOnceAllFindTheirFolders)
{
    // Eight first starts on a fresh profile: each that finds a folder
    // missing and then loses the race to create it must take the folder
    // another one made.
    constexpr int Starts = 8;
    for (int round = 0; round < 40; ++round) {
        // Removing the parent of the working directory makes every round a first start with no
        // folders at all.
        fs::remove_all(m_profile.workdir().parent_path());
        // The latch releases all eight threads together so their constructors and parses overlap.
        std::latch ready(Starts);
        std::vector<std::string> failures(Starts);
        std::vector<std::thread> starts;
        for (int i = 0; i < Starts; ++i)
            starts.emplace_back([&, i] {
                ready.arrive_and_wait();
                PluginOptions options = defaultOptions();
                // Each thread writes only its own slot, so the vector needs no lock.
                failures[i] = failureOf(options, {});
            });
        for (std::thread& start : starts) start.join();
        for (const std::string& failure : failures) ASSERT_EQ(failure, "") << "round " << round;
        EXPECT_TRUE(fs::is_directory(m_profile.workdir() / "shaders"));
    }
}

TEST_F(Options, GivenDirectoriesAreUsedAsTheyAre)
{
    // A non-ASCII name checks that a given path survives the conversion to wide text.
    const fs::path other = m_profile.path() / "other \xCE\xA9";
    fs::create_directory(other);
    const fs::path cache = m_profile.path() / "missing" / "cache";

    PluginOptions options = defaultOptions();
    parse(options, {"+workdir_path=" + other.string()});
    EXPECT_EQ(options.m_workdirPath, wide(other));
    // A shaders folder is created inside a given working directory too.
    EXPECT_TRUE(fs::is_directory(other / "shaders"));

    PluginOptions withCache = defaultOptions();
    parse(withCache, {"+shader_cache_path=" + cache.string()});
    EXPECT_EQ(withCache.m_shaderCachePath, wide(cache));
    EXPECT_FALSE(fs::exists(cache)) << "a given cache path is neither tested nor created";
}

TEST(OptionsProfile, HomeStandsInForAMissingUserProfile)
{
    test_support::TemporaryDirectory home;
    fs::create_directories(home.path() / "AppData" / "Local");
    // nullopt unsets the variable, so HOME has to stand in for it.
    ScopedEnvironment noProfile("USERPROFILE", std::nullopt);
    ScopedEnvironment homeSet("HOME", home.path().string());

    EXPECT_EQ(vlr_creo::userProfileDirectory(), wide(home.path()));
    // The default working directory is a fixed path under AppData/Local of the profile directory.
    EXPECT_EQ(defaultOptions().m_workdirPath, wide(home.path() / "AppData/Local/VeltraLumora/Creo2"));
}

TEST(OptionsProfile, DefaultWorkdirFailureIsHeldUntilParse)
{
    // Without AppData/Local inside it, no default working directory can be found.
    test_support::TemporaryDirectory profile;  // no AppData/Local in it
    const struct {
        std::optional<std::string> userProfile, home;
        std::string message;
    } cases[] = {
        {std::nullopt, std::nullopt, "Can't get USERPROFILE env. variable. Logging to file dissabled"},
        {profile.path().string(), std::nullopt,
         "Directory \"" + (profile.path() / "AppData/Local").string() +
             "\" doesn't exists. Logging to file dissabled"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment userProfile("USERPROFILE", c.userProfile);
        ScopedEnvironment home("HOME", c.home);
        // The failure is held: the working directory stays empty and parse throws the message.
        PluginOptions options = defaultOptions();  // must not throw
        EXPECT_EQ(options.m_workdirPath, L"");
        EXPECT_EQ(failureOf(options, {}), failure(std::runtime_error(c.message)));

        PluginOptions given = defaultOptions();
        EXPECT_EQ(failureOf(given, {"+workdir_path=" + profile.path().string()}), "")
            << "a given working directory does not need the profile";
    }
}

TEST_F(Options, Creo2ThatIsAFileIsRejectedAsWorkdir)
{
    fs::create_directories(m_profile.workdir().parent_path());
    // A file takes the place of the default working directory.
    startup_test::writeFile(m_profile.workdir(), "not a directory");
    PluginOptions options = defaultOptions();
    // The constructor keeps the path although it names a file; only parse rejects it.
    EXPECT_EQ(options.m_workdirPath, wide(m_profile.workdir()));
    EXPECT_EQ(failureOf(options, {}),
              failure(std::runtime_error("Working directory \"" + m_profile.workdir().string() +
                                         "\" is not directory")));
}
