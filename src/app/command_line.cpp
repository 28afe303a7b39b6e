#include "app/command_line.h"

#include <sstream>

namespace AddonShelf {
namespace {

constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kHelpColumn = 30;

// Words of text in lines of at most width - indent characters.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width) {
  std::istringstream words(text);
  std::string word, out, line;
  while (words >> word) {
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

// --help as a terminal shows it: a column of names with their value, the
// text beside them wrapped at 80 columns. An option's relations to others are
// said in its own text, not as CLI11's "Needs:" glued to the value's name.
class HelpFormatter final : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(kHelpColumn); }
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string out;
    if (option->get_type_size() != 0 && !option->get_type_name().empty()) {
      out += " " + option->get_type_name();
      if (option->get_expected_max() == CLI::detail::expected_max_vector_size) out += " ...";
    }
    return out;
  }
  std::string make_option(const CLI::Option* option, bool isPositional) const override {
    std::string name = "  " + make_option_name(option, isPositional) + make_option_opts(option);
    const std::string text = Wrap(make_option_desc(option), kHelpColumn, kHelpWidth);
    if (name.size() + 1 > kHelpColumn) {
      name += "\n" + std::string(kHelpColumn, ' ');
    } else {
      name.resize(kHelpColumn, ' ');
    }
    return name + text + "\n";
  }
  std::string make_description(const CLI::App* app) const override {
    return Wrap(app->get_description(), 0, kHelpWidth) + "\n";
  }
};

// A count: digits only, within an int. CLI11's own number check would name
// the range of a double.
CLI::Validator Count() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const std::string fault = "expected a whole number, 0 or more, got \"" + value + "\"";
        if (value.empty() || value.size() > 9 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
          return fault;
        }
        return {};
      },
      "");
}

}  // namespace

std::string VersionText() {
  return std::string("addonshelf ") + ADDONSHELF_VERSION;
}

std::unique_ptr<CLI::App> MakeCommandLine(CommandLine& target) {
  auto cli = std::make_unique<CLI::App>(
      "Addon Shelf: add-ons for Minecraft, browsed and installed in one tap.", "addonshelf");
  cli->formatter(std::make_shared<HelpFormatter>());
  AppOptions& options = target.options;
  cli->set_version_flag("--version", VersionText(), "Print the version and exit");
  cli->add_flag("--headless", options.headless, "Run without a window, on virtual time (60 fps)");
  cli->add_option("--frames", options.frames, "Headless: run N frames of 1/60 s, then exit 0")
      ->type_name("N")
      ->check(Count());
  cli->add_option("--data-dir", options.dataDir,
                  "One folder for settings, staged add-ons and log (default: "
                  "$XDG_DATA_HOME/addonshelf, $XDG_CACHE_HOME/addonshelf and "
                  "$XDG_STATE_HOME/addonshelf)")
      ->type_name("DIR");
  cli->add_option("--assets", options.assetsDir,
                  "Assets folder (default: ../share/addonshelf beside the program)")
      ->type_name("DIR");
  cli->add_option("--config", options.configPath,
                  "Config file merged over the shipped config and "
                  "$XDG_CONFIG_HOME/addonshelf/config.json")
      ->type_name("FILE");
  target.seedOption =
      cli->add_option("--seed", target.seed,
                      "Random seed (default: from the clock; a tour uses a fixed one)")
          ->type_name("N");
  cli->add_option("--screenshot", options.screenshotPath,
                  "Headless: write the last frame as PNG after --frames")
      ->type_name("FILE");
  cli->add_option("--script", options.scriptPath, "Headless: run an automation script, then exit")
      ->type_name("FILE");
  auto* tourOption =
      cli->add_option("--tour", options.tourDir,
                      "Headless: walk every screen and write screenshots into this folder")
          ->type_name("DIR");
  cli->add_option("--locale", options.tourLocale,
                  "With --tour: the language to tour (a code of assets/locales/index.json), or "
                  "\"all\" for every language, each into DIR/<code>/")
      ->type_name("CODE")
      ->needs(tourOption);
  cli->add_option("--safe-area", target.safeArea, "Safe area in pixels, origin bottom-left")
      ->type_name("X,Y,W,H");
  // The range is told in the text; the checker's own description would be
  // glued to the value's name.
  cli->add_option("--width", options.width, "Window or offscreen width in pixels, 200 to 8192")
      ->type_name("W")
      ->check(CLI::Range(200, 8192).description(""));
  cli->add_option("--height", options.height, "Window or offscreen height in pixels, 200 to 8192")
      ->type_name("H")
      ->check(CLI::Range(200, 8192).description(""));
  cli->add_option("--java-bridge", options.javaBridge,
                  "How the installer plugin runs: native (in-process, the default) or jni (the "
                  "plugin written in Java, in an embedded JVM)")
      ->type_name("native|jni")
      ->check(CLI::IsMember({"native", "jni"}).description(""));
  cli->add_option("--java-classpath", options.javaClassPath,
                  "With --java-bridge jni: a jar searched before the shipped plugin (repeatable)")
      ->type_name("JAR");
  cli->add_option("--java-home", options.javaHome,
                  "With --java-bridge jni: the Java home whose JVM to run (default $JAVA_HOME, "
                  "else /usr/lib/jvm/default-java)")
      ->type_name("DIR");
  cli->add_flag("--check-assets", target.checkAssets,
                "Check the catalogue, add-ons, gallery and texts of the assets, then exit");
  cli->add_flag("--verbose", options.verbose,
                "Also show the log's information and developer lines on the console");
  return cli;
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
  try {
    cli.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
  } catch (const CLI::CallForAllHelp&) {
    out << cli.help("", CLI::AppFormatMode::All);
  } catch (const CLI::CallForVersion&) {
    out << cli.version() << "\n";
  } catch (const CLI::ParseError& e) {
    // CLI11 gives each kind of fault a code of its own; ours are the three
    // the manual names, and its second line ("Run with --help") is left out.
    err << "addonshelf: " << e.what() << " (see addonshelf --help)\n";
    return kExitBadCommandLine;
  }
  return kExitSuccess;
}

}  // namespace AddonShelf
