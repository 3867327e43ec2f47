#pragma once

namespace engine {

class StoreConnection;

// What one store keeps in a store file: its tables and the statements it reads and writes them
// with. Several stores can share one file, each with its own tables and its own connection.
class StoreTables {
 public:
  virtual ~StoreTables() = default;

  // What a file whose tables do not fit is not ("a preference store").
  virtual const char* kind() const = 0;
  // Creates every table that is missing ("CREATE TABLE IF NOT EXISTS ...").
  virtual const char* schema() const = 0;
  // Prepares the statements that read the tables the file has (StoreConnection::hasTable);
  // false when one of them has another shape.
  virtual bool prepareReading(StoreConnection& connection) = 0;
  // Prepares every statement, once the schema has been run; false when one does not fit.
  virtual bool prepareWriting(StoreConnection& connection) = 0;
};

}  // namespace engine
