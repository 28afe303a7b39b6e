package com.mcpe.mcplugin;

import com.addonshelf.desktop.DesktopActivity;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * A plugin whose saves take 20 s, as one on a slow or hung disk would. ApplyMod counts its work with
 * the activity and leaves "NAME.begun" in the downloads folder; 20 s later it writes the file NAME
 * there and reports. Put before the shipped plugin on the class path, it takes its place.
 */
public class PluginMinecraft {
  private static final long SAVE_MILLIS = 20_000;
  private static DesktopActivity activity;
  private static McPluginCallback callback;

  public PluginMinecraft() {}

  public static synchronized void Init(DesktopActivity currentActivity) {
    activity = currentActivity;
  }

  public static synchronized void SetCallbacks(McPluginCallback callbacks) {
    callback = callbacks;
  }

  public static synchronized void ApplyMod(String path, String saveName, String provider) {
    final DesktopActivity.Work work = activity.beginWork("slow saving " + saveName);
    final Path folder = Paths.get(activity.getExtra("downloadsDir"));
    final McPluginCallback to = callback;
    Thread saver =
        new Thread(
            () -> {
              try (work) {
                Files.createDirectories(folder);
                Files.write(folder.resolve(saveName + ".begun"), new byte[0]);
                Thread.sleep(SAVE_MILLIS);
                Files.write(folder.resolve(saveName), new byte[0]);
                to.onSuccess();
              } catch (IOException e) {
                to.onError(e.toString());
              } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
              }
            },
            "slow-save");
    saver.setDaemon(true);
    saver.start();
  }

  public static boolean IsMcpeInstalled() {
    return true;
  }

  public static boolean IsAppInstalled(String packageName) {
    return false;
  }

  public static void OpenAppByName(String packageName) {}
}
