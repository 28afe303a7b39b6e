package com.mcpe.mcplugin;

import com.addonshelf.desktop.DesktopActivity;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.NotDirectoryException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.ThreadPoolExecutor;
import java.util.concurrent.TimeUnit;

/**
 * The app's installer plugin on the desktop. ApplyMod copies the staged add-on into the downloads
 * folder under its save name on a worker thread of its own, and reports to the callback of the
 * latest SetCallbacks from that thread. Its settings are the activity's extras: "downloadsDir"
 * (required), "minecraftInstalled" ("true" or "false" instead of looking for a Bedrock launcher),
 * "launcherFolders", "launcherFlatpaks" and "launcherPath" (where to look for the launcher: its
 * game folders, which count when they exist, its flatpak's folders, which count when the flatpak
 * program is there to run it, both ':'-separated, and a PATH value; the process's environment by
 * default),
 * "applicationDirs" (':'-separated folders searched for <package>.desktop instead of the XDG data
 * folders) and "appLauncher" (the program that starts a .desktop file, "gio" by default).
 */
public class PluginMinecraft {
  // The launcher's program that imports a file it is given; mcpelauncher-client only hands a file to
  // a game it already runs, so it does not count.
  private static final String[] LAUNCHER_PROGRAMS = {"mcpelauncher-ui-qt"};
  private static final String LAUNCHER_FLATPAK = "io.mrarm.mcpelauncher";
  private static final SecureRandom RANDOM = new SecureRandom();

  private static final Object lock = new Object();
  private static DesktopActivity activity;
  private static Settings settings;
  private static McPluginCallback callback;
  private static ThreadPoolExecutor worker;

  public PluginMinecraft() {}

  public static void Init(DesktopActivity currentActivity) {
    if (currentActivity == null) throw new IllegalArgumentException("Init needs the activity");
    Settings read = Settings.of(currentActivity);
    synchronized (lock) {
      activity = currentActivity;
      settings = read;
    }
  }

  public static void SetCallbacks(McPluginCallback callbacks) {
    synchronized (lock) {
      callback = callbacks;
    }
  }

  public static void ApplyMod(String path, String saveName, String providerAuthority) {
    if (path == null || saveName == null || providerAuthority == null) {
      throw new IllegalArgumentException("ApplyMod takes three texts");
    }
    final DesktopActivity host;
    final Settings with;
    synchronized (lock) {
      host = requireInit();
      with = settings;
    }
    // Counted from the moment it is asked for, so the host never sees the app idle between this
    // call and the worker picking the job up.
    final DesktopActivity.Work work =
        host.beginWork("saving " + (saveName.isEmpty() ? fileNameOf(path) : saveName));
    try {
      worker()
          .execute(
              () -> {
                try (work) {
                  save(host, with, path, saveName);
                }
              });
    } catch (RuntimeException e) {
      work.close();
      throw e;
    }
  }

  public static boolean IsMcpeInstalled() {
    final Settings with;
    synchronized (lock) {
      requireInit();
      with = settings;
    }
    if (with.minecraftInstalled != null) return with.minecraftInstalled;
    return findBedrockLauncher(with);
  }

  public static boolean IsAppInstalled(String packageName) {
    final Settings with;
    synchronized (lock) {
      requireInit();
      with = settings;
    }
    return findDesktopFile(with, packageName) != null;
  }

  public static void OpenAppByName(String packageName) {
    final DesktopActivity host;
    final Settings with;
    synchronized (lock) {
      host = requireInit();
      with = settings;
    }
    String desktopFile = findDesktopFile(with, packageName);
    if (desktopFile == null) {
      host.logWarning("No installed application " + packageName + " to open");
      return;
    }
    launch(host, List.of(with.appLauncher, "launch", desktopFile));
  }

  private static DesktopActivity requireInit() {
    if (activity == null) throw new IllegalStateException("PluginMinecraft.Init was not called");
    return activity;
  }

  private static ThreadPoolExecutor worker() {
    synchronized (lock) {
      if (worker == null) {
        // One thread, so saves run in the order asked for; it ends when idle for a while.
        worker =
            new ThreadPoolExecutor(
                1,
                1,
                5,
                TimeUnit.SECONDS,
                new LinkedBlockingQueue<>(),
                job -> {
                  Thread thread = new Thread(job, "mcplugin-worker");
                  thread.setDaemon(true);
                  return thread;
                });
        worker.allowCoreThreadTimeOut(true);
      }
      return worker;
    }
  }

  private static void save(DesktopActivity host, Settings with, String path, String saveName) {
    String target = saveName.isEmpty() ? fileNameOf(path) : saveName;
    // The save name comes from outside; it may only name a file in the folder.
    if (!isPlainFileName(target)) {
      report(host, "Refused to save as \"" + target + "\": not a plain file name");
      return;
    }
    try {
      Path folder = Paths.get(with.downloadsDir);
      if (!Files.exists(folder)) createFolder(folder);
      copyAtomically(Paths.get(path), folder.resolve(target));
    } catch (IOException | RuntimeException e) {
      // Whatever stopped the save is reported, never left to end the thread
      // unheard; and never as a null text, which is how report tells success.
      report(host, e.getMessage() != null ? e.getMessage() : e.toString());
      return;
    }
    report(host, null);
  }

  private static void report(DesktopActivity host, String error) {
    McPluginCallback to;
    synchronized (lock) {
      to = callback;
    }
    if (to == null) {
      host.logWarning(
          "ApplyMod finished with no callback registered: "
              + (error == null ? "saved" : "failed: " + error));
      return;
    }
    try {
      if (error == null) {
        to.onSuccess();
      } else {
        to.onError(error);
      }
    } catch (RuntimeException e) {
      host.logException("ApplyMod's report failed: " + e.getMessage());
    }
  }

  private static void createFolder(Path folder) throws IOException {
    try {
      Files.createDirectories(folder);
    } catch (IOException e) {
      throw new IOException("Could not create folder " + folder + ": " + reason(e), e);
    }
  }

  // Copied to a temporary name beside the target, flushed, read back and compared with the source,
  // then renamed onto it, so the target always holds either its old content or a complete,
  // checked copy of the new one. The temporary is locked while it is written: the app's start-up
  // removes only the temporaries of its name form that nobody holds.
  private static void copyAtomically(Path source, Path target) throws IOException {
    FileChannel in;
    try {
      in = FileChannel.open(source, StandardOpenOption.READ);
    } catch (IOException e) {
      throw new IOException("Could not open " + source + ": " + reason(e), e);
    }
    try (in) {
      if (!Files.isRegularFile(source)) {
        throw new IOException("Could not copy " + source + ": not a regular file");
      }
      Path temporary = createTemporary(target);
      boolean committed = false;
      try (FileChannel out = openLocked(temporary, target)) {
        byte[] expected = sha256(in, source);
        copyAll(in, out, target);
        byte[] actual = sha256(out, target);
        if (!Arrays.equals(expected, actual)) {
          throw new IOException(
              "The copy for "
                  + target
                  + " has the SHA-256 "
                  + hex(actual)
                  + ", not the expected "
                  + hex(expected));
        }
        try {
          Files.move(
              temporary,
              target,
              StandardCopyOption.ATOMIC_MOVE,
              StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
          throw new IOException("Could not replace " + target + ": " + reason(e), e);
        }
        committed = true;
      } finally {
        if (!committed) Files.deleteIfExists(temporary);
      }
      syncFolder(target.getParent());
    }
  }

  // The temporary, open for reading back and writing, with a lock held until it is closed.
  private static FileChannel openLocked(Path temporary, Path target) throws IOException {
    FileChannel out = null;
    try {
      out = FileChannel.open(temporary, StandardOpenOption.READ, StandardOpenOption.WRITE);
      out.lock();
      return out;
    } catch (IOException e) {
      if (out != null) out.close();
      throw new IOException("Could not write " + target + ": " + reason(e), e);
    }
  }

  private static void copyAll(FileChannel in, FileChannel out, Path target) throws IOException {
    try {
      long size = in.size();
      long copied = 0;
      while (copied < size) {
        long n = in.transferTo(copied, size - copied, out);
        if (n <= 0) break;
        copied += n;
      }
      out.force(true);
    } catch (IOException e) {
      throw new IOException("Could not write " + target + ": " + reason(e), e);
    }
  }

  // The SHA-256 of everything in a channel, read from its start.
  private static byte[] sha256(FileChannel channel, Path named) throws IOException {
    MessageDigest digest;
    try {
      digest = MessageDigest.getInstance("SHA-256");
    } catch (NoSuchAlgorithmException e) {
      throw new IOException("Could not check " + named + ": no SHA-256 in this Java", e);
    }
    ByteBuffer buffer = ByteBuffer.allocate(1 << 16);
    long position = 0;
    try {
      while (true) {
        buffer.clear();
        int n = channel.read(buffer, position);
        if (n < 0) break;
        position += n;
        buffer.flip();
        digest.update(buffer);
      }
    } catch (IOException e) {
      throw new IOException("Could not read " + named + ": " + reason(e), e);
    }
    return digest.digest();
  }

  private static String hex(byte[] bytes) {
    StringBuilder out = new StringBuilder();
    for (byte b : bytes) {
      out.append(Character.forDigit((b >> 4) & 0xf, 16)).append(Character.forDigit(b & 0xf, 16));
    }
    return out.toString();
  }

  // The app's one name form for temporaries: <target>.addonshelf-tmp-<12 lowercase hex digits>.
  private static Path createTemporary(Path target) throws IOException {
    IOException last = null;
    // A name clash (another writer, a stale temporary) makes a fresh name, never a shared file.
    for (int attempt = 0; attempt < 16; attempt++) {
      Path temporary =
          target.resolveSibling(target.getFileName() + ".addonshelf-tmp-" + randomSuffix());
      try {
        return Files.createFile(temporary);
      } catch (FileAlreadyExistsException e) {
        last = e;
      } catch (IOException e) {
        last = e;
        break;
      }
    }
    throw new IOException(
        "Could not create a temporary file for " + target + ": " + reason(last), last);
  }

  private static String randomSuffix() {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < 12; i++) out.append(Character.forDigit(RANDOM.nextInt(16), 16));
    return out.toString();
  }

  // Makes the rename durable. Best effort: some file systems refuse to flush a folder.
  private static void syncFolder(Path folder) {
    if (folder == null) return;
    try (FileChannel dir = FileChannel.open(folder, StandardOpenOption.READ)) {
      dir.force(true);
    } catch (IOException ignored) {
      // Not worth failing a finished save over.
    }
  }

  private static String reason(IOException e) {
    if (e instanceof NoSuchFileException) return "No such file or directory";
    if (e instanceof AccessDeniedException) return "Permission denied";
    if (e instanceof FileAlreadyExistsException) return "File exists";
    if (e instanceof NotDirectoryException) return "Not a directory";
    if (e instanceof FileSystemException && ((FileSystemException) e).getReason() != null) {
      return ((FileSystemException) e).getReason();
    }
    return e.getMessage() == null ? e.getClass().getSimpleName() : e.getMessage();
  }

  private static String fileNameOf(String path) {
    int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.substring(slash + 1);
  }

  /** Not empty, not "." and no "..", no path separator, no control character. */
  static boolean isPlainFileName(String name) {
    if (name.isEmpty() || name.equals(".") || name.contains("..")) return false;
    for (int i = 0; i < name.length(); i++) {
      char c = name.charAt(i);
      if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
  }

  // A package name as it may appear in a .desktop file name: letters, digits, '.', '_' and '-',
  // not starting with '.' or '-' (never an option or a hidden file), no "..".
  private static boolean isPackageName(String name) {
    if (name == null || name.isEmpty() || name.startsWith(".") || name.startsWith("-")) {
      return false;
    }
    if (name.contains("..")) return false;
    for (int i = 0; i < name.length(); i++) {
      char c = name.charAt(i);
      boolean plain =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (!plain && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
  }

  private static String findDesktopFile(Settings with, String packageName) {
    if (!isPackageName(packageName)) return null;
    for (String folder : with.applicationDirs) {
      File candidate = new File(folder, packageName + ".desktop");
      if (candidate.isFile()) return candidate.getPath();
    }
    return null;
  }

  // The Linux Bedrock launcher counts when a road can reach it: its game folder to unpack into, its
  // program that imports a file on PATH, or its flatpak with the flatpak program to run it. The
  // host names where to look ("launcherFolders", "launcherFlatpaks", "launcherPath"), else they
  // come from this process's environment.
  private static boolean findBedrockLauncher(Settings with) {
    List<String> folders =
        with.launcherFolders != null ? with.launcherFolders : defaultLauncherFolders();
    for (String folder : folders) {
      if (new File(folder).isDirectory()) return true;
    }
    String path = with.launcherPath != null ? with.launcherPath : System.getenv("PATH");
    for (String program : LAUNCHER_PROGRAMS) {
      if (onPath(path, program)) return true;
    }
    List<String> flatpaks =
        with.launcherFlatpaks != null ? with.launcherFlatpaks : defaultLauncherFlatpaks();
    for (String folder : flatpaks) {
      if (new File(folder).isDirectory() && onPath(path, "flatpak")) return true;
    }
    return false;
  }

  private static boolean onPath(String path, String program) {
    if (path == null) return false;
    for (String folder : path.split(":")) {
      // Empty and relative entries mean "the current folder", which says nothing about what is
      // installed.
      if (!folder.startsWith("/")) continue;
      File candidate = new File(folder, program);
      if (candidate.isFile() && candidate.canExecute()) return true;
    }
    return false;
  }

  private static List<String> defaultLauncherFlatpaks() {
    String dataHome = absoluteEnv("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = home() + "/.local/share";
    String systemDir = absoluteEnv("FLATPAK_SYSTEM_DIR");
    if (systemDir.isEmpty()) systemDir = "/var/lib/flatpak";
    String userDir = absoluteEnv("FLATPAK_USER_DIR");
    if (userDir.isEmpty()) userDir = dataHome + "/flatpak";
    return List.of(systemDir + "/app/" + LAUNCHER_FLATPAK, userDir + "/app/" + LAUNCHER_FLATPAK);
  }

  private static List<String> defaultLauncherFolders() {
    String dataHome = absoluteEnv("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = home() + "/.local/share";
    return List.of(
        dataHome + "/mcpelauncher/games/com.mojang",
        home() + "/.var/app/" + LAUNCHER_FLATPAK + "/data/mcpelauncher/games/com.mojang");
  }


  private static void launch(DesktopActivity host, List<String> command) {
    ProcessBuilder builder = new ProcessBuilder(command);
    builder.redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")));
    builder.redirectOutput(ProcessBuilder.Redirect.INHERIT);
    builder.redirectError(ProcessBuilder.Redirect.INHERIT);
    // Until the launcher has handed off and exited the app counts as busy.
    final DesktopActivity.Work work = host.beginWork("starting " + describe(command));
    try {
      builder.start().onExit().whenComplete((process, failure) -> work.close());
    } catch (IOException | RuntimeException e) {
      work.close();
      host.logError("Could not start " + describe(command) + ": " + e.getMessage());
    }
  }

  private static String describe(List<String> command) {
    StringBuilder out = new StringBuilder();
    for (String part : command) {
      if (out.length() > 0) out.append(' ');
      out.append('"').append(part).append('"');
    }
    return out.toString();
  }

  private static String home() {
    String home = System.getenv("HOME");
    if (home != null && !home.isEmpty()) return home;
    String user = System.getProperty("user.home");
    return user == null || user.isEmpty() ? "/tmp" : user;
  }

  // XDG and flatpak variables only count when absolute.
  private static String absoluteEnv(String name) {
    String value = System.getenv(name);
    return value != null && value.startsWith("/") ? value : "";
  }

  private static String envOr(String name, String fallback) {
    String value = System.getenv(name);
    return value == null || value.isEmpty() ? fallback : value;
  }

  /** The activity's extras, read and checked once at Init. */
  private static final class Settings {
    final String downloadsDir;
    final Boolean minecraftInstalled;
    final List<String> applicationDirs;
    final String appLauncher;
    final List<String> launcherFolders; // null: from the environment
    final List<String> launcherFlatpaks; // null: from the environment
    final String launcherPath; // null: PATH

    private Settings(
        String downloadsDir,
        Boolean minecraftInstalled,
        List<String> applicationDirs,
        String appLauncher,
        List<String> launcherFolders,
        List<String> launcherFlatpaks,
        String launcherPath) {
      this.downloadsDir = downloadsDir;
      this.minecraftInstalled = minecraftInstalled;
      this.applicationDirs = applicationDirs;
      this.appLauncher = appLauncher;
      this.launcherFolders = launcherFolders;
      this.launcherFlatpaks = launcherFlatpaks;
      this.launcherPath = launcherPath;
    }

    static Settings of(DesktopActivity activity) {
      String downloads = activity.getExtra("downloadsDir");
      if (downloads == null || downloads.isEmpty()) {
        throw new IllegalArgumentException("PluginMinecraft needs a downloads folder");
      }
      String installed = activity.getExtra("minecraftInstalled");
      Boolean minecraft = null;
      if (installed != null) {
        if (!installed.equals("true") && !installed.equals("false")) {
          throw new IllegalArgumentException(
              "minecraftInstalled is \"" + installed + "\", not true or false");
        }
        minecraft = installed.equals("true");
      }
      String folders = activity.getExtra("applicationDirs");
      List<String> applications = folders == null ? defaultApplicationDirs() : split(folders);
      String launcher = activity.getExtra("appLauncher");
      String searched = activity.getExtra("launcherFolders");
      String flatpaks = activity.getExtra("launcherFlatpaks");
      return new Settings(
          downloads,
          minecraft,
          applications,
          launcher == null || launcher.isEmpty() ? "gio" : launcher,
          searched == null ? null : split(searched),
          flatpaks == null ? null : split(flatpaks),
          activity.getExtra("launcherPath"));
    }

    // The XDG data folders' applications/ folders, most important first.
    private static List<String> defaultApplicationDirs() {
      String home = envOr("HOME", "");
      List<String> data = new ArrayList<>();
      data.add(envOr("XDG_DATA_HOME", home.isEmpty() ? "" : home + "/.local/share"));
      data.addAll(split(envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share")));
      List<String> out = new ArrayList<>();
      for (String folder : data) {
        if (!folder.isEmpty()) out.add(folder + "/applications");
      }
      return out;
    }

    private static List<String> split(String text) {
      List<String> out = new ArrayList<>();
      for (String part : text.split(":")) {
        if (!part.isEmpty()) out.add(part);
      }
      return out;
    }
  }
}
