// Host records handed out by address: the address is the handle the add-in
// holds, so a record stays where it is until the table forgets it.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace protk {

template <typename Record>
class RecordTable {
public:
    Record* add(Record record)
    {
        auto owned = std::make_unique<Record>(std::move(record));
        Record* handle = owned.get();
        std::lock_guard lock(m_mutex);
        m_records.emplace(handle, std::move(owned));
        return handle;
    }

    bool contains(const void* handle) const
    {
        std::lock_guard lock(m_mutex);
        return m_records.contains(handle);
    }

    // A copy, so the caller reads it without holding the lock.
    std::optional<Record> find(const void* handle) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_records.find(handle);
        if (found == m_records.end()) return std::nullopt;
        return *found->second;
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_records.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<const void*, std::unique_ptr<Record>> m_records;
};

}  // namespace protk
