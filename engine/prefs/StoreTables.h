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
  // The pages of the file the connection keeps in memory. Store files are small and shared by
  // one connection per store: a store reads its records once and mostly writes afterwards,
  // every write of another connection makes it read its pages again, and the system's file
  // cache keeps the file. A store that writes much at a time keeps what one write touches.
  virtual int cachePages() const { return 8; }
};

}  // namespace engine
