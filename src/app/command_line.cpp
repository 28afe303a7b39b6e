#include "app/command_line.h"

namespace AddonShelf {

std::string VersionText() {
  return std::string("addonshelf ") + ADDONSHELF_VERSION;
}

std::unique_ptr<CLI::App> MakeCommandLine(CommandLine& target) {
  auto cli = std::make_unique<CLI::App>(
      "Addon Shelf: add-ons for Minecraft, browsed and installed in one tap.", "addonshelf");
  AppOptions& options = target.options;
  cli->set_version_flag("--version", VersionText(), "Print the version and exit");
  cli->add_flag("--headless", options.headless, "Run without a window, on virtual time (60 fps)");
  cli->add_option("--frames", options.frames, "Headless: run N frames of 1/60 s, then exit 0")
      ->type_name("N");
  cli->add_option("--data-dir", options.dataDir,
                  "Persistent data folder: settings, add-ons and log (default "
                  "$XDG_DATA_HOME/addonshelf)")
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
                "Also show the information lines of the log on the console");
  return cli;
}

}  // namespace AddonShelf
