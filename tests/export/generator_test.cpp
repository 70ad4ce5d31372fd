/*
 * Drives FontGenerator against a temporary folder of shell scripts placed as the executables,
 * interpreters and Python script that GeneratorPlaces names. The fixture builds a new generator
 * from the current places on each call, so tests change places between calls to walk findGenerator
 * and checkAvailability through their fallbacks. generate() starts one run, runs its single
 * background task with ManualBackgroundExecutor, and only then drains ManualMainQueue, which
 * proves the completion is posted to the main queue. The scripts record their arguments and write
 * outputs, so the tests can check the command line, log lines, GenerationResult texts, and which
 * font_data JSON files stay in tmp.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/thread_background_executor.hpp"

namespace quillmark::exporting {
namespace {

// A temporary folder with stand-in generators (shell scripts) and a FontGenerator over it.
class GeneratorTest : public ::testing::Test {
  protected:
    // A fresh Uuid in the folder name keeps the folders of separate tests apart; tmp is made up
    // front because the generator writes its JSON there and jsonFilesLeft lists it.
    GeneratorTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillmark-generator-" + core::Uuid::generate().toString());
        std::filesystem::create_directories(folder_ / "tmp");
        // The interpreter is run with these arguments to test for the library; the scripts below
        // look for the single word probe.
        places.probeArguments = {"probe"};
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~GeneratorTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Writes a shell script; executable unless told otherwise.
    std::string script(const std::string& name, const std::string& body, bool executable = true) {
        const std::string file = path(name);
        // Parent folders such as res/inkpress are made on demand, so nested places can be written
        // in one call.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        ::chmod(file.c_str(), executable ? 0755 : 0644);
        return file;
    }

    // Binary mode keeps the bytes as written, so comparisons such as "font\n" match exactly.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Each call builds a new generator from the fixture's places as they are at that moment; every
    // log line is appended to log.
    FontGenerator makeGenerator() {
        return FontGenerator(
            queue, background,
            {places, folder_ / "tmp", [this](const std::string& line) { log.push_back(line); }});
    }

    // Runs one generation to its completion.
    core::GenerationResult generate(const std::string& output = "") {
        auto generator = makeGenerator();
        std::optional<core::GenerationResult> result;
        core::FontProject project;
        project.glyphs.emplace_back();
        // One glyph, matching the "Glyphs: 1" log line checked later.
        project.glyphs[0].name = "A";
        generator.generateFont(project, output.empty() ? path("out.otf") : output,
                               [&](core::GenerationResult r) { result = std::move(r); });
        // Exactly one task is queued per generation; after it runs, the result must still be empty
        // until the queue is drained.
        EXPECT_EQ(background.runAll(), 1u);
        EXPECT_FALSE(result) << "the completion is posted to the main queue";
        queue.runPending();
        EXPECT_TRUE(result);
        // value_or keeps the test going with a default result if the completion never came, and
        // the EXPECT above reports it.
        return result.value_or(core::GenerationResult{});
    }

    // After runs, the only entries in tmp are the font_data JSON files the generator left.
    std::vector<std::string> jsonFilesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "tmp")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // Both are manual, so each test decides when background work and completions run.
    platform::ManualMainQueue queue;
    platform::ManualBackgroundExecutor background;
    GeneratorPlaces places;
    std::vector<std::string> log;

  private:
    std::filesystem::path folder_;
};

// With all three built forms executable, the bundled one wins; once its run bit is dropped the
// installed one wins, and once installed is unset the development one wins. Dropping the run bit
// is enough to skip a form, so existing alone does not qualify it.
TEST_F(GeneratorTest, BuiltFormsAreTriedInOrderAndMustBeExecutable) {
    places.bundledExecutable = script("res/inkpress/inkpress", "exit 0");
    places.installedExecutable = script("libexec/inkpress", "exit 0");
    places.developmentExecutable = script("dev/inkpress", "exit 0");
    EXPECT_EQ(makeGenerator().findGenerator().path, *places.bundledExecutable);
    EXPECT_TRUE(logged("Using bundled executable: " + *places.bundledExecutable));

    ::chmod(places.bundledExecutable->c_str(), 0644);
    const auto location = makeGenerator().findGenerator();
    EXPECT_EQ(location.path, *places.installedExecutable);
    // A built executable is run directly: isScript is false and no script path is set.
    EXPECT_FALSE(location.isScript);
    EXPECT_FALSE(location.scriptPath);

    places.installedExecutable.reset();
    EXPECT_EQ(makeGenerator().findGenerator().path, *places.developmentExecutable);
    EXPECT_TRUE(logged("Using development executable: " + *places.developmentExecutable));
    // A built form makes the generator available without any interpreter.
    const auto availability = makeGenerator().checkAvailability();
    EXPECT_TRUE(availability.available);
}

TEST_F(GeneratorTest, NothingBuiltAndNoInterpreter) {
    // The bundled path does not exist and neither interpreter does, so no form qualifies.
    places.bundledExecutable = path("absent");
    places.interpreters = {path("no-python-1"), path("no-python-2")};
    auto generator = makeGenerator();
    const auto availability = generator.checkAvailability();
    EXPECT_FALSE(availability.available);
    EXPECT_NE(availability.message.find("Python 3 was not found"), std::string::npos);
    // findGenerator reports the lack by throwing FontGeneratorError of kind generatorNotFound; its
    // what() is the same user text that a failed run gives as its description below.
    try {
        generator.findGenerator();
        ADD_FAILURE() << "expected generatorNotFound";
    } catch (const FontGeneratorError& error) {
        EXPECT_EQ(error.kind(), FontGeneratorError::Kind::generatorNotFound);
        EXPECT_STREQ(error.what(), "Font generator not found. The app may be corrupted.");
    }
    ASSERT_FALSE(log.empty());
    // rfind with position 0 tests that the last log line starts with the prefix.
    EXPECT_EQ(log.back().rfind("❌ No font generator found: ", 0), 0u);
}

TEST_F(GeneratorTest, TheScriptFormNeedsTheLibraryAndAScript) {
    // The probe is the interpreter run with the probe arguments; this one lacks the library.
    const std::string interpreter =
        script("bin/python3", "if [ \"$1\" = probe ]; then exit 1; fi\necho \"$@\" > " +
                                  path("script-args") + "\nexit 0");
    // The first interpreter does not exist, so the second one is chosen.
    places.interpreters = {path("missing-python"), interpreter};
    // The script needs no run bit because it is handed to the interpreter.
    places.resourceScript = script("res/inkpress.py", "", false);
    const auto missingLibrary = makeGenerator().checkAvailability();
    EXPECT_FALSE(missingLibrary.available);
    EXPECT_NE(missingLibrary.message.find("fontTools"), std::string::npos);

    // With the library, the script among the resources runs with -u, script, JSON, output.
    script("bin/python3", "echo \"$@\" > " + path("script-args") + "\nexit 0");
    EXPECT_TRUE(makeGenerator().checkAvailability().available);
    const auto result = generate(path("out.ttf"));
    EXPECT_TRUE(result.succeeded) << result.description;
    const std::string args = read(path("script-args"));
    // The interpreter gets -u, the resource script, the JSON path in tmp beginning font_data_, and
    // then the output path.
    EXPECT_EQ(args.rfind("-u " + *places.resourceScript + " " + path("tmp/font_data_"), 0), 0u)
        << args;
    EXPECT_NE(args.find(".json " + path("out.ttf")), std::string::npos) << args;

    // No script anywhere: available, yet the run fails with the not-found text.
    places.resourceScript = path("res/none.py");
    // checkAvailability does not require the script to exist; its absence only shows once a run
    // looks for a generator.
    EXPECT_TRUE(makeGenerator().checkAvailability().available);
    const auto notFound = generate();
    EXPECT_FALSE(notFound.succeeded);
    EXPECT_EQ(notFound.description, "Font generator not found. The app may be corrupted.");
    EXPECT_EQ(notFound.debugDescription, "generatorNotFound");
    EXPECT_TRUE(logged("❌ No font generator found!"));
    // The JSON is written before the generator is sought, so this failed run leaves its file; the
    // earlier successful run removed its own.
    EXPECT_EQ(jsonFilesLeft().size(), 1u) << "the JSON stays after a failure";
}

TEST_F(GeneratorTest, ASuccessfulRunGetsExactlyTwoArgumentsAndRemovesItsPrivateJson) {
    // The stand-in records its arguments and the JSON file's mode, then writes the output.
    places.developmentExecutable =
        script("inkpress", "set -e\necho \"$#|$1|$2\" > " + path("args") +
                               "\nstat -c %a \"$1\" > " + path("mode") + "\nhead -c 1 \"$1\" > " +
                               path("first") + "\necho font > \"$2\"\necho 'notice' >&2");
    // set -e makes the script stop when writing into the missing folder fails, so this first run
    // fails and its JSON stays.
    const auto result = generate(path("with space/out.otf"));
    EXPECT_FALSE(result.succeeded) << "its folder does not exist";
    std::filesystem::create_directories(path("with space"));
    const auto ok = generate(path("with space/out.otf"));
    EXPECT_TRUE(ok.succeeded) << ok.description;
    const std::string args = read(path("args"));
    // "$#|$1|$2" puts the argument count first: 2 means the output path with a space reached the
    // child as one argument.
    EXPECT_EQ(args.rfind("2|" + path("tmp/font_data_"), 0), 0u) << args;
    EXPECT_NE(args.find(".json|" + path("with space/out.otf") + "\n"), std::string::npos) << args;
    // Mode 600: the JSON is readable and writable by its owner only.
    EXPECT_EQ(read(path("mode")), "600\n");
    // The first byte is the opening brace, so the JSON was already written when the child started.
    EXPECT_EQ(read(path("first")), "{");
    EXPECT_EQ(read(path("with space/out.otf")), "font\n");
    // The file left is the one from the first, failed run.
    EXPECT_EQ(jsonFilesLeft().size(), 1u) << "only the failed run's file is left";
    // stderr is logged under its own heading even when the run succeeds.
    EXPECT_TRUE(logged("=== Executable stderr ==="));
    EXPECT_TRUE(logged("Termination reason: exit"));
}

// The eight opening lines and every line after the JSON-written line are compared exactly; lines
// in between are not checked.
TEST_F(GeneratorTest, ARunLogsItsStepsInOrder) {
    places.developmentExecutable = script("inkpress", "printf made\necho font > \"$2\"");
    const std::string out = path("out.otf");
    ASSERT_TRUE(generate(out).succeeded);
    ASSERT_GE(log.size(), 8u);
    const std::string creating = "   Creating JSON at: ";
    // The eighth line carries the JSON path, whose name is random, so it is read from the log
    // before the whole list is compared.
    ASSERT_EQ(log[7].rfind(creating, 0), 0u) << log[7];
    const std::string json = log[7].substr(creating.size());
    // The name is font_data_, then an uppercase UUID in 8-4-4-4-12 groups, then .json.
    EXPECT_TRUE(std::regex_match(std::filesystem::path(json).filename().string(),
                                 std::regex("font_data_[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"
                                            "\\.json")))
        << json;
    const std::vector<std::string> opening(log.begin(), log.begin() + 8);
    EXPECT_EQ(opening, (std::vector<std::string>{
                           "", "🚀 FontGenerator.generateFont() called", "   Project: My Font",
                           "   Glyphs: 1", "   Kerning pairs: 0", "   Output: " + out,
                           "   ✓ Background thread started in FontGenerator", creating + json}));
    const auto written = std::find(log.begin(), log.end(), "✓ JSON written to: " + json);
    ASSERT_NE(written, log.end());
    const std::string executable = *places.developmentExecutable;
    const std::vector<std::string> rest(written + 1, log.end());
    // "Output data size: 4 bytes" counts the four bytes "made" printed without a newline, which
    // are then logged as one stdout line.
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "Using development executable: " + executable, "",
                        "=== Running Bundled Executable ===", "Executable: " + executable,
                        "Input: " + json, "Output: " + out,
                        "=== Process Info ===", "Termination status: 0", "Termination reason: exit",
                        "Output data size: 4 bytes", "Error data size: 0 bytes",
                        "=== Executable stdout ===", "made"}));
}

// Exit 2 with nothing on stderr gives the prefix alone; readable stderr is appended as it is,
// newline included; stderr that is not UTF-8 gives the exit code instead; a kill by signal 9 gives
// the signal number even though the script wrote to stderr; and 300000 bytes on each stream at
// once give all of stderr.
TEST_F(GeneratorTest, ChildFailuresGiveTheirTexts) {
    struct Case {
        const char* what;
        std::string body;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"exit 2, silent", "exit 2", "Font generation failed: "},
        {"exit 1, trace", "echo 'Traceback: boom' >&2\nexit 1",
         "Font generation failed: Traceback: boom\n"},
        {"exit 1, not UTF-8", "printf '\\377\\376bad' >&2\nexit 1",
         "Font generation failed: Process exited with code 1"},
        {"signal 9", "echo partial >&2\nkill -9 $$",
         "Font generation failed: Process crashed "
         "with signal 9"},
        // Far more than a pipe holds, on both streams at once: both are drained while it runs.
        {"much output",
         "head -c 300000 /dev/zero | tr '\\0' o &\n"
         "head -c 300000 /dev/zero | tr '\\0' e >&2\nwait\nexit 3",
         "Font generation failed: " + std::string(300000, 'e')},
    };
    // Each case rewrites inkpress before its run, and each failed run leaves its JSON, so the
    // count below equals the number of cases.
    for (const auto& c : cases) {
        places.developmentExecutable = script("inkpress", c.body);
        const auto result = generate();
        EXPECT_FALSE(result.succeeded) << c.what;
        EXPECT_EQ(result.description, c.description) << c.what;
    }
    EXPECT_EQ(jsonFilesLeft().size(), cases.size()) << "every failed run leaves its JSON";
    // The signal case logs "uncaught signal" as its termination reason.
    EXPECT_TRUE(logged("Termination reason: uncaught signal"));
}

// In the script form a kill by signal gives what the child wrote to stderr, unlike the
// built-executable case above, which gave the signal number.
TEST_F(GeneratorTest, TheScriptFormKilledBySignalGivesWhatItWrote) {
    places.interpreters = {script("python3", "echo 'half done' >&2\nkill -9 $$")};
    places.probeArguments = {};
    places.developmentScript = script("inkpress.py", "", false);
    const auto result = generate();
    EXPECT_EQ(result.description, "Font generation failed: half done\n");
}

TEST_F(GeneratorTest, AChildThatCannotStartGivesTheSystemsDescription) {
    // The interpreter only has to exist to be chosen; this one has lost its run bit.
    places.interpreters = {script("python3", "exit 0", false)};
    places.developmentScript = script("inkpress.py", "", false);
    // The interpreter cannot be started, so the description is the system's error text, here
    // containing Permission denied, with no "Font generation failed" prefix.
    const auto result = generate();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.description.find("Font generation failed"), std::string::npos);
    EXPECT_NE(result.description.find("Permission denied"), std::string::npos)
        << result.description;
    // The JSON was written before the start failed, and it stays.
    EXPECT_EQ(jsonFilesLeft().size(), 1u);
}

// An infinite ascender cannot be written as JSON, so the run fails before any file is created, and
// its description names the field.
TEST_F(GeneratorTest, AProjectJsonCannotHoldFailsBeforeAnyFileIsWritten) {
    places.developmentExecutable = script("inkpress", "exit 0");
    auto generator = makeGenerator();
    core::FontProject project;
    project.ascender = std::numeric_limits<double>::infinity();
    std::optional<core::GenerationResult> result;
    generator.generateFont(project, path("x.otf"), [&](core::GenerationResult r) { result = r; });
    background.runAll();
    queue.runPending();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->succeeded);
    EXPECT_NE(result->description.find("ascender"), std::string::npos) << result->description;
    EXPECT_TRUE(jsonFilesLeft().empty());
}

TEST_F(GeneratorTest, OverlappingRunsOnWorkerThreadsKeepTheirOwnFiles) {
    // Each stand-in waits until both have started, then copies its JSON to its output.
    places.developmentExecutable =
        script("inkpress", "touch \"$2.started\"\ni=0\nwhile [ $(ls " + path("") +
                               "*.started | wc -l) -lt 2 ]; do\n"
                               "  i=$((i+1)); [ $i -gt 500 ] && exit 1; sleep 0.01\ndone\n"
                               "cp \"$1\" \"$2\"");
    // Two worker threads let both tasks run together; with one, the first script would wait out
    // its loop and fail.
    platform::ThreadBackgroundExecutor workers(2);
    FontGenerator generator(queue, workers, {places, path("tmp"), {}});
    std::vector<core::GenerationResult> results;
    for (const char* name : {"One", "Two"}) {
        core::FontProject project;
        project.name = name;
        generator.generateFont(project, path(std::string(name) + ".otf"),
                               [&](core::GenerationResult r) { results.push_back(r); });
    }
    // Both tasks are done here, but their completions still wait on the main queue.
    workers.waitUntilIdle();
    EXPECT_TRUE(results.empty()) << "completions wait for the main queue";
    queue.runPending();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].succeeded && results[1].succeeded);
    // Each output holds its own project name in quotes, so neither run read the other's JSON.
    EXPECT_NE(read(path("One.otf")).find("\"One\""), std::string::npos);
    EXPECT_NE(read(path("Two.otf")).find("\"Two\""), std::string::npos);
    // Both successful runs removed their JSON files.
    EXPECT_TRUE(jsonFilesLeft().empty());
}

// standard puts the bundled executable at inkpress/inkpress under the resource folder, and the
// installed one under libexec/quillmark beside the executable's bin folder: /opt/q/bin/quillmark
// gives /opt/q/libexec/quillmark/inkpress. The interpreters come in a fixed order, and no
// development script is set.
TEST(GeneratorPlaces, StandardPlacesFollowTheInstallTree) {
    core::ResourceLocations resources;
    resources.resourceFolder = "/opt/q/share/quillmark";
    resources.executablePath = "/opt/q/bin/quillmark";
    const auto places = GeneratorPlaces::standard(resources);
    EXPECT_EQ(places.bundledExecutable, "/opt/q/share/quillmark/inkpress/inkpress");
    EXPECT_EQ(places.installedExecutable, "/opt/q/libexec/quillmark/inkpress");
    EXPECT_EQ(places.developmentExecutable, QUILLMARK_DEV_INKPRESS);
    EXPECT_EQ(places.interpreters,
              (std::vector<std::string>{"/home/linuxbrew/.linuxbrew/bin/python3",
                                        "/usr/local/bin/python3", "/usr/bin/python3"}));
    EXPECT_FALSE(places.developmentScript);
}

}  // namespace
}  // namespace quillmark::exporting
