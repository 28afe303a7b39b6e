package com.addonshelf.probe;

import com.addonshelf.desktop.DesktopActivity;
import java.lang.reflect.Constructor;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

/** What the bridge's tests call on the Java side. */
public class Probe {
  private static final CountDownLatch released = new CountDownLatch(1);
  private static Object kept;
  private final String label;

  public Probe() {
    this("plain");
  }

  public Probe(String label) {
    this.label = label;
  }

  public Probe(int failWith) {
    throw new IllegalArgumentException("no probe numbered " + failWith);
  }

  public String label() {
    return label;
  }

  public String describe(boolean loud, int times) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < times; i++) out.append(loud ? label.toUpperCase() : label);
    return out.toString();
  }

  public static String echo(String text) {
    return text;
  }

  public static boolean not(boolean value) {
    return !value;
  }

  public static int add(int a, int b) {
    return a + b;
  }

  public static void nothing() {}

  public static String nullText() {
    return null;
  }

  public static Object boxed(String kind) {
    switch (kind) {
      case "text":
        return "boxed text";
      case "true":
        return Boolean.TRUE;
      case "seven":
        return 7;
      case "list":
        return new ArrayList<String>(List.of("a", "b"));
      default:
        return null;
    }
  }

  public static String classOf(Object value) {
    return value == null ? "null" : value.getClass().getName();
  }

  public static String pick(Object value) {
    return "object";
  }

  public static String pick(String value) {
    return "string";
  }

  public static long tooWide() {
    return 1L << 40;
  }

  /** Throws the named throwable with the message (null for none). */
  public static void fail(String className, String message) throws Throwable {
    Class<?> type = Class.forName(className);
    Constructor<?> make = type.getConstructor(String.class);
    throw (Throwable) make.newInstance(message);
  }

  public static String threadName() {
    return Thread.currentThread().getName();
  }

  public static boolean threadAlive(String name) {
    for (Thread t : Thread.getAllStackTraces().keySet()) {
      if (t.getName().equals(name)) return true;
    }
    return false;
  }

  public static boolean same(Object a, Object b) {
    return a == b;
  }

  public static void keep(Object value) {
    kept = value;
  }

  /** Drops what keep held and asks the collector to run. */
  public static void forget() {
    kept = null;
    System.gc();
  }

  public static void collect() {
    System.gc();
  }

  /** Every method of the greeter once, on this thread; what each gave, or what it threw. */
  public static String useGreeter(Greeter greeter) {
    try {
      return greeter.greet("Ana") + "|" + greeter.flip(true) + "|" + greeter.twice(21) + "|"
          + (greeter.echo(greeter) == greeter) + "|" + greeter.echo(7) + "|" + greeter.echo(null)
          + "|" + greeter.equals(greeter) + "|"
          + (greeter.hashCode() == System.identityHashCode(greeter));
    } catch (RuntimeException e) {
      return e.getClass().getName() + ": " + e.getMessage();
    }
  }

  /** The kept greeter told the text, or the exception that came instead. */
  public String tellKept(String text) {
    try {
      ((Greeter) kept).tell(text);
      return "told";
    } catch (RuntimeException e) {
      return e.getClass().getName() + ": " + e.getMessage();
    }
  }

  public static void tellTimes(Greeter greeter, int times) {
    for (int i = 0; i < times; i++) greeter.tell("call " + i);
  }

  /**
   * Begins one piece of the activity's work on a thread of its own, which tells the greeter
   * "finished" and ends the work once release is called.
   */
  public static void workUntilReleased(DesktopActivity host, Greeter greeter) {
    final DesktopActivity.Work work = host.beginWork("probe work until released");
    Thread worker =
        new Thread(
            () -> {
              try {
                released.await();
                greeter.tell("finished");
              } catch (InterruptedException ignored) {
                Thread.currentThread().interrupt();
              } finally {
                work.close();
              }
            });
    worker.setDaemon(true);
    worker.start();
  }

  public void release() {
    released.countDown();
  }
}
