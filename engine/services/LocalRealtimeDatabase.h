#pragma once
// The realtime database on this machine: every write is appended to "realtime.sqlite" with its
// root address, path, value and time. Nothing is overwritten, so two writes that land on the
// same path both stay on record; value() reads the latest.

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/LocalStore.h"
#include "engine/services/RealtimeDatabase.h"

namespace tw {

class LocalRealtimeDatabase : public RealtimeDatabase {
 public:
  // Where "realtime.sqlite" lives; empty: Paths::dataDir() when first written.
  explicit LocalRealtimeDatabase(std::string directory = "");

  void setDatabaseUrl(const std::string& rootUrl) override;
  bool setValue(std::string_view path, std::string_view value) override;

  const std::string& databaseUrl() const { return rootUrl_; }
  // The latest value written at path under the current root.
  std::optional<std::string> value(std::string_view path);
  int writeCount();

 private:
  LocalStore& store();

  std::string directory_;
  std::string rootUrl_;
  LocalStore store_;
};

}  // namespace tw
