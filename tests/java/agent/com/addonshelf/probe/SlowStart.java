package com.addonshelf.probe;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * A Java agent that holds the JVM's start back, as a slow disk or a loaded machine would: given
 * "-javaagent:slow-start.jar=GATE,UP", the JVM is not up before the file GATE exists (half a minute
 * at most), and the file UP is written just before it is.
 */
public final class SlowStart {
  private static final long MOST_MILLIS = 30_000;

  private SlowStart() {}

  public static void premain(String arguments) throws Exception {
    String[] files = arguments.split(",", 2);
    Path gate = Paths.get(files[0]);
    for (long waited = 0; !Files.exists(gate) && waited < MOST_MILLIS; waited += 10) {
      Thread.sleep(10);
    }
    Files.write(Paths.get(files[1]), new byte[0]);
  }
}
