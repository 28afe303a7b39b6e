#include "app/man_page.h"

#include <cctype>
#include <sstream>

namespace AddonShelf {
namespace {

// Text as roff shows it literally: backslashes and minus signs escaped, and
// no line may start with a control character.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

constexpr const char* kDescription =
    "Addon Shelf offers a hand-picked catalogue of add-ons for Minecraft Bedrock and installs the "
    "one you choose. An automatic install hands the add-on to the Bedrock launcher (its flatpak or "
    "mcpelauncher-ui-qt on PATH), or unpacks its packs straight into the launcher's data folder "
    "when only that is present; a manual install saves the file in your download folder, ready to "
    "import. The app shows clearly labelled test ads.\n"
    "Without options it opens a window, fitted to the display it opens on and scaled for its "
    "density (Xft.dpi, else the screen's physical size), where it was last time while that still "
    "fits; --width and --height give it a size of your own. A wide window gets a desktop layout: "
    "the list as a grid of cards, the gallery beside the text. Ctrl+Q quits, F11 toggles full "
    "screen; starting the app again while it runs brings its window to the front. The first start "
    "speaks your session's language where it is shipped (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); a "
    "language picked in the app wins.\n"
    "Headless runs (--headless, --frames, --script, --tour) need no display and play no sound; a "
    "windowed start without a display exits 1 saying so.";

struct Section {
  const char* title;
  const char* text;
};

constexpr Section kSections[] = {
    {"FILES",
     "$XDG_DATA_HOME/addonshelf/ (default ~/.local/share/addonshelf/): settings.json.\n"
     "$XDG_STATE_HOME/addonshelf/ (default ~/.local/state/addonshelf/): log.txt, the full log "
     "with dated lines, rotated at 1 MiB and at each start; log.1.txt and log.2.txt hold the two "
     "before it.\n"
     "$XDG_CACHE_HOME/addonshelf/ (default ~/.cache/addonshelf/): addons/, the copies of add-ons "
     "staged for an install.\n"
     "--data-dir DIR puts all three in DIR. A log or staged add-ons an earlier version left in "
     "the data folder are moved to their new places at the first start.\n"
     "$XDG_DATA_HOME/addonshelf/ also holds window.json, where the window was, and "
     "instance.lock, held while a window runs.\n"
     "$XDG_CONFIG_HOME/addonshelf/config.json: your settings, merged over the shipped "
     "config.json and under --config.\n"
     "../share/addonshelf/ beside the program: the shipped assets."},
    {"ENVIRONMENT",
     "XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME: as above.\n"
     "XDG_DOWNLOAD_DIR: where manual installs are saved; without it the folder that "
     "user-dirs.dirs names, else ~/Downloads.\n"
     "DISPLAY, WAYLAND_DISPLAY: the display the window opens on.\n"
     "LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first start's language.\n"
     "PATH: where mcpelauncher-ui-qt and flatpak are looked for."},
    {"EXIT STATUS",
     "0: success, also for --help and --version.\n"
     "1: the start, a script, the tour or --check-assets failed.\n"
     "2: a bad command line (an unknown option or argument, a missing or malformed value, "
     "--locale without --tour or with a language the assets lack), said in one line; also when "
     "the assets cannot be found, or the JVM that --java-bridge jni needs cannot start."},
};

void Paragraphs(std::ostringstream& out, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (!first) out << ".PP\n";
    out << Roff(line) << "\n";
    first = false;
  }
}

}  // namespace

std::string ManPage(const CLI::App& cli, const std::string& versionText) {
  std::ostringstream out;
  const std::string name = cli.get_name();
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  out << ".TH " << upper << " 1 \"\" \"" << Roff(versionText) << "\" \"User Commands\"\n";
  out << ".SH NAME\n" << Roff(name) << " \\- " << Roff(cli.get_description()) << "\n";
  out << ".SH SYNOPSIS\n.B " << Roff(name) << "\n[\\fIOPTIONS\\fR]\n";
  out << ".SH DESCRIPTION\n";
  Paragraphs(out, kDescription);
  out << ".SH OPTIONS\n";
  for (const CLI::Option* option : cli.get_options()) {
    if (option->get_lnames().empty() && option->get_snames().empty()) continue;
    out << ".TP\n";
    bool firstName = true;
    auto writeName = [&](const std::string& text) {
      out << (firstName ? "" : ", ") << "\\fB" << Roff(text) << "\\fR";
      firstName = false;
    };
    for (const auto& s : option->get_snames()) writeName("-" + s);
    for (const auto& l : option->get_lnames()) writeName("--" + l);
    if (option->get_type_size() != 0 && !option->get_type_name().empty()) {
      out << " \\fI" << Roff(option->get_type_name()) << "\\fR";
    }
    out << "\n" << Roff(option->get_description()) << "\n";
  }
  for (const Section& section : kSections) {
    out << ".SH " << section.title << "\n";
    Paragraphs(out, section.text);
  }
  return out.str();
}

}  // namespace AddonShelf
