package com.addonshelf.desktop;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * What the desktop host gives its Java side in place of an Android activity: the host's settings
 * for the Java side (its extras), its log, and a count of the work the Java side still has running,
 * which the host waits for before it lets go of the Java side and which keeps its automation from
 * seeing the app idle too early. Made by the native bridge alone.
 */
public final class DesktopActivity {
  private final long bridge;
  private final Map<String, String> extras = new HashMap<>();

  DesktopActivity(long bridge, String[] keysAndValues) {
    this.bridge = bridge;
    for (int i = 0; i + 1 < keysAndValues.length; i += 2) {
      extras.put(keysAndValues[i], keysAndValues[i + 1]);
    }
  }

  /** The host's setting of that name, or null. */
  public String getExtra(String key) {
    return extras.get(key);
  }

  /**
   * Starts one piece of work, named for the host's log ("saving X.mcpack"); it runs until the
   * returned Work is closed. Closing it again does nothing.
   */
  public Work beginWork(String what) {
    return new Work(bridge, nativeBeginWork(bridge, what == null ? "" : what));
  }

  /** One piece of the Java side's work, counted by the host until it is closed. */
  public static final class Work implements AutoCloseable {
    private final long bridge;
    private final long token;
    private final AtomicBoolean closed = new AtomicBoolean();

    private Work(long bridge, long token) {
      this.bridge = bridge;
      this.token = token;
    }

    @Override
    public void close() {
      if (closed.compareAndSet(false, true)) nativeEndWork(bridge, token);
    }
  }

  public void logInfo(String text) {
    nativeLog(0, text);
  }

  public void logWarning(String text) {
    nativeLog(1, text);
  }

  public void logError(String text) {
    nativeLog(2, text);
  }

  /** An error entry for a caught exception. */
  public void logException(String text) {
    nativeLog(3, text);
  }

  private static native long nativeBeginWork(long bridge, String what);

  private static native void nativeEndWork(long bridge, long token);

  private static native void nativeLog(int level, String text);
}
