// A unit of work on one connection: every statement run between Begin and Commit takes effect
// together or not at all. Leaving the scope without Commit rolls back. The connection is back in
// auto-commit afterwards either way.
#ifndef FOLIOSET_PLUGIN_DB_TRANSACTION_H_
#define FOLIOSET_PLUGIN_DB_TRANSACTION_H_

namespace folio::db {

class Transaction {
 public:
  // Turns auto-commit off on the connection. ok() is false when the connection refused.
  explicit Transaction(void* connection);
  ~Transaction();  // rolls back unless committed
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool ok() const { return begun_; }
  // True when the work was committed.
  bool Commit();

 private:
  void End(bool commit);
  void* connection_ = nullptr;
  bool begun_ = false;
  bool done_ = false;
};

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_TRANSACTION_H_
