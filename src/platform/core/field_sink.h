// Where a component's field writes its current value when it is read back (a scene dump, the
// inspector): the mirror of FieldSource. Kept abstract so component headers never include a JSON
// library; values come in the shape a scene file would give them, so what is written reads back.
#pragma once
#include <cstdint>
#include <string_view>

namespace hf {

class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void null() = 0;
  virtual void boolean(bool v) = 0;
  virtual void integer(std::int64_t v) = 0;
  virtual void unsignedInteger(std::uint64_t v) = 0;
  virtual void number(double v) = 0;
  virtual void string(std::string_view v) = 0;
  virtual void beginArray() = 0;
  virtual void endArray() = 0;
  virtual void beginObject() = 0;
  virtual void key(std::string_view name) = 0;  // the next value is this member of the open object
  virtual void endObject() = 0;
};

}  // namespace hf
