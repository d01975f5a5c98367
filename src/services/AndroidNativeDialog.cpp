#include "src/services/AndroidNativeDialog.h"

#if defined(__ANDROID__)

#include <jni.h>

#include <SDL_system.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace tarnwick {

namespace {

// A pending Java exception is cleared here, never left to surface in unrelated JNI calls.
bool failed(JNIEnv* env, const char* step) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  tw::Log::warning("AndroidNativeDialog: ", step, " failed");
  return true;
}

// NewStringUTF takes modified UTF-8, which differs from ours for characters beyond the BMP;
// UTF-16 is exact. A byte that starts no valid sequence becomes U+FFFD.
std::vector<jchar> utf16(const std::string& s) {
  std::vector<jchar> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b < 0xF5) {
      len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      uint32_t v = b & (0x7F >> len);
      bool ok = i + len <= s.size();
      for (size_t k = 1; ok && k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        ok = (c & 0xC0) == 0x80;
        v = (v << 6) | (c & 0x3F);
      }
      const bool shortest = (len == 2) || (len == 3 && v >= 0x800) || (len == 4 && v >= 0x10000);
      if (ok && shortest && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        len = 1;
      }
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<jchar>(cp));
    }
    i += len;
  }
  return out;
}

jstring javaString(JNIEnv* env, const std::string& s) {
  const std::vector<jchar> units = utf16(s);
  return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

void callPlugin(JNIEnv* env, const std::string& title, const std::string& message) {
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (failed(env, "getting the activity") || !activity) return;

  // App classes are found through the activity's class loader; FindClass from native code
  // would search only the system's.
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getClassLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  if (failed(env, "finding getClassLoader") || !getClassLoader) return;
  jobject loader = env->CallObjectMethod(activity, getClassLoader);
  if (failed(env, "getClassLoader") || !loader) return;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  if (failed(env, "finding ClassLoader") || !loaderClass) return;
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (failed(env, "finding loadClass") || !loadClass) return;
  jstring className = env->NewStringUTF(AndroidNativeDialog::kPluginClass);
  if (failed(env, "naming the plug-in class") || !className) return;
  auto plugin = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, className));
  if (failed(env, "loading the plug-in class") || !plugin) return;

  jmethodID showDialog = env->GetStaticMethodID(plugin, AndroidNativeDialog::kMethod, AndroidNativeDialog::kSignature);
  if (failed(env, "finding showDialog") || !showDialog) return;
  jstring jTitle = javaString(env, title);
  if (failed(env, "making the title") || !jTitle) return;
  jstring jMessage = javaString(env, message);
  if (failed(env, "making the message") || !jMessage) return;
  env->CallStaticVoidMethod(plugin, showDialog, jTitle, jMessage, activity);
  failed(env, "showDialog");
}

}  // namespace

void AndroidNativeDialog::showAlert(const std::string& title, const std::string& message) {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) return;
  // Every local reference made by the call goes with its frame, on every return path.
  if (env->PushLocalFrame(16) != 0) {
    failed(env, "making a local frame");
    return;
  }
  callPlugin(env, title, message);
  env->PopLocalFrame(nullptr);
}

}  // namespace tarnwick

#else

namespace tarnwick {

// No Android activity exists here, so there is nothing to show the dialog on.
void AndroidNativeDialog::showAlert(const std::string&, const std::string&) {}

}  // namespace tarnwick

#endif
