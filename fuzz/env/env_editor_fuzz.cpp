// SPDX-License-Identifier: MIT
// The environment block editor: a block of fuzzed size and content, then a
// fuzzed sequence of deletes, appends and replacements, each checked against
// a list model of the block:
//   - a closed list stays closed and holds exactly the model's entries;
//   - an append that does not fit is reported as no_room and changes nothing;
//   - an append writes nothing behind its new closing NUL;
//   - nothing is written outside the block (ASan: the block is allocated at
//     its exact size).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "env/env.h"
#include "fuzz/support/check.h"

namespace {

struct ListModel {
    std::vector<std::string> entries;
    bool closed = true; // the list ends inside the block
};

// The entries of the block as the editor walks them.
ListModel read_list(const std::vector<uint8_t>& block) {
    ListModel list;
    size_t pos = 0;
    while (pos < block.size() && block[pos] != 0) {
        size_t end = pos;
        while (end < block.size() && block[end] != 0)
            ++end;
        list.entries.emplace_back(reinterpret_cast<const char*>(block.data()) + pos, end - pos);
        pos = end + 1;
    }
    list.closed = pos < block.size();
    return list;
}

size_t used_bytes(const ListModel& list) {
    size_t n = 0;
    for (const std::string& e : list.entries)
        n += e.size() + 1;
    return n; // the offset of the closing NUL
}

bool model_delete(ListModel* list, const std::string& name) {
    for (size_t i = 0; i < list->entries.size(); ++i) {
        const std::string& e = list->entries[i];
        if (e.size() > name.size() && e[name.size()] == '=' &&
            e.compare(0, name.size(), name) == 0) {
            list->entries.erase(list->entries.begin() + static_cast<long>(i));
            list->closed = true;
            return true;
        }
    }
    return false;
}

// Mostly names the block holds or their prefixes, so that operations meet.
std::string pick_name(FuzzedDataProvider* in, const ListModel& list) {
    const uint8_t how = in->ConsumeIntegral<uint8_t>();
    if (how < 128 && !list.entries.empty()) {
        const std::string& e = list.entries[how % list.entries.size()];
        const size_t eq = e.find('=');
        std::string name = e.substr(0, eq == std::string::npos ? e.size() : eq);
        if (how & 1)
            name = name.substr(0, name.size() / 2);
        return name;
    }
    std::string name = in->ConsumeRandomLengthString(24);
    return name.substr(0, name.find('\0'));
}

std::string pick_value(FuzzedDataProvider* in) {
    std::string value = in->ConsumeRandomLengthString(64);
    return value.substr(0, value.find('\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint16_t block_size = in.ConsumeIntegralInRange<uint16_t>(1, 600);
    std::vector<uint8_t> initial =
        in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, block_size));
    initial.resize(block_size, 0);
    uint8_t* block = new uint8_t[block_size];
    std::memcpy(block, initial.data(), block_size);
    EnvBlock env;
    env.bytes = block;
    env.size = block_size;
    auto view = [&] { return std::vector<uint8_t>(block, block + block_size); };

    ListModel model = read_list(initial);
    const bool started_closed = model.closed;
    while (in.remaining_bytes() > 0) {
        const uint8_t op = in.ConsumeIntegralInRange<uint8_t>(0, 2);
        const std::string name = pick_name(&in, model);
        const std::vector<uint8_t> before = view();
        if (op == 0) {
            delete_env_var(&env, name.c_str());
            model_delete(&model, name);
        } else {
            const std::string value = pick_value(&in);
            ListModel after_delete = model;
            if (op == 2) // a replacement: set_env_var is delete, then append
                model_delete(&after_delete, name);
            const EnvStatus status = op == 2 ? set_env_var(&env, name.c_str(), value.c_str())
                                             : add_env_var(&env, name.c_str(), value.c_str());
            const size_t end = used_bytes(after_delete);
            const bool fits =
                after_delete.closed && end + name.size() + value.size() + 3 < size_t{block_size};
            fuzz_check((status != EnvStatus::ok) == !fits,
                       "an append fails exactly when it does not fit");
            if (!fits) {
                fuzz_check(status == EnvStatus::no_room, "a failed append is no_room");
                if (op == 1)
                    fuzz_check(view() == before, "a failed append changes nothing");
            } else {
                after_delete.entries.push_back(name + "=" + value);
                const size_t closing = end + name.size() + value.size() + 2;
                fuzz_check(std::memcmp(block + closing + 1, before.data() + closing + 1,
                                       block_size - closing - 1) == 0,
                           "an append writes nothing behind its closing NUL");
            }
            model = after_delete;
        }
        const ListModel now = read_list(view());
        if (started_closed || model.closed) {
            fuzz_check(now.closed, "the list stays closed");
            fuzz_check(now.entries == model.entries, "the block holds the model's entries");
        }
    }
    delete[] block;
    return 0;
}
