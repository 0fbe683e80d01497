#pragma once
// One player action that saves several keys, made durable as one.
//
//   {
//       SaveScope scope(store);
//       store.Save("Coin", coins);       // seen at once by every reader of this store
//       store.Save("ownCard", cards);
//   }                                    // both on disk now, or, after a crash, neither
//
// Each Save inside a scope still happens at once and in order; only the moment the file holds
// them is deferred to the end of the outermost scope. Scopes nest: an inner one joins the
// transaction of the outer. If any save inside fails, or the scope is left by an exception,
// the whole action is rolled back at the end of the outermost scope and one line is logged.
#include <exception>

#include "platform/save/save_store.h"

namespace cs {

class SaveScope {
  public:
    // Opens a scope on `store`: its saves reach the file together when the outermost scope ends.
    explicit SaveScope(SaveStore& store) : SaveScope(&store) {}
    // No store (the host installed none, and the engine has said so): there is nothing to commit.
    explicit SaveScope(SaveStore* store) : store_(store), exceptions_(std::uncaught_exceptions()) {
        if (store_) store_->BeginScope();
    }
    ~SaveScope() {
        if (store_) store_->EndScope(std::uncaught_exceptions() > exceptions_);
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

  private:
    SaveStore* store_;
    int exceptions_;
};

}  // namespace cs
