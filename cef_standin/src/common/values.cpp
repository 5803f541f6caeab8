// CEF's value model. A list, dictionary or binary value made by Create owns a
// tree of entries. Handing it to a container (SetList, SetDictionary,
// SetBinary, SetValue) moves its entries there and leaves it invalid; getting
// a list, dictionary or binary out of a container gives a reference to the
// entry inside (IsOwned), valid until that entry leaves the container or its
// owner goes. A CefValue holds a simple value of its own or a list,
// dictionary or binary value; added to a container it becomes a reference to
// the entry there.
#include "common/values.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace cef_standin {
namespace {

// One entry of a value tree. Entries are shared with the references to
// them, so a reference never dangles; |live| turns false when the entry
// leaves its tree, which makes those references invalid.
struct Node {
    CefValueType type = VTYPE_NULL;
    bool b = false;
    int i = 0;
    double d = 0;
    CefString s;
    std::vector<unsigned char> bytes;
    std::vector<std::shared_ptr<Node>> list;
    std::map<std::string, std::shared_ptr<Node>> dict;
    bool live = true;
};
using NodePtr = std::shared_ptr<Node>;

NodePtr MakeNode(CefValueType type) {
    auto node = std::make_shared<Node>();
    node->type = type;
    return node;
}

NodePtr Clone(const Node& node) {
    auto copy = std::make_shared<Node>();
    copy->type = node.type;
    copy->b = node.b;
    copy->i = node.i;
    copy->d = node.d;
    copy->s = node.s;
    copy->bytes = node.bytes;
    for (const NodePtr& child : node.list) copy->list.push_back(Clone(*child));
    for (const auto& entry : node.dict) copy->dict.emplace(entry.first, Clone(*entry.second));
    return copy;
}

// |node| and everything below it leave their tree.
void LeaveTree(Node& node) {
    node.live = false;
    for (const NodePtr& child : node.list) LeaveTree(*child);
    for (const auto& entry : node.dict) LeaveTree(*entry.second);
}

bool Holds(const Node& tree, const Node* node) {
    if (&tree == node) return true;
    for (const NodePtr& child : tree.list) {
        if (Holds(*child, node)) return true;
    }
    for (const auto& entry : tree.dict) {
        if (Holds(*entry.second, node)) return true;
    }
    return false;
}

bool Equal(const Node& a, const Node& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case VTYPE_BOOL:
            return a.b == b.b;
        case VTYPE_INT:
            return a.i == b.i;
        case VTYPE_DOUBLE:
            return a.d == b.d;
        case VTYPE_STRING:
            return a.s == b.s;
        case VTYPE_BINARY:
            return a.bytes == b.bytes;
        case VTYPE_LIST:
            return std::equal(a.list.begin(), a.list.end(), b.list.begin(), b.list.end(),
                              [](const NodePtr& x, const NodePtr& y) { return Equal(*x, *y); });
        case VTYPE_DICTIONARY:
            return std::equal(a.dict.begin(), a.dict.end(), b.dict.begin(), b.dict.end(),
                              [](const auto& x, const auto& y) {
                                  return x.first == y.first && Equal(*x.second, *y.second);
                              });
        default:
            return true;
    }
}

// Whose entry a list, dictionary or binary value shows: its own (until it is
// handed to a container) or a container's (a reference).
class Handle {
  public:
    Handle(NodePtr node, bool owner, bool read_only)
        : node_(std::move(node)), owner_(owner), read_only_(read_only) {}
    ~Handle() {
        if (owner_ && attached_) LeaveTree(*node_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return attached_ && node_->live; }
    bool owned() const { return !owner_; }
    bool read_only() const { return read_only_; }
    bool writable() const { return valid() && !read_only_; }
    Node& node() const { return *node_; }
    bool Same(const Handle& other) const {
        return valid() && other.valid() && node_ == other.node_;
    }
    void MakeReadOnly() { read_only_ = true; }

    // The entry to put into |container|: an owner's own entry, which leaves
    // the owner invalid, else a copy. Null when invalid.
    NodePtr Take(const Node* container) {
        if (!valid()) return nullptr;
        if (owner_ && !Holds(*node_, container)) {
            attached_ = false;
            return node_;
        }
        return Clone(*node_);
    }

  private:
    const NodePtr node_;
    const bool owner_;
    bool attached_ = true;
    bool read_only_;
};

class BinaryValueImpl : public CefBinaryValue {
  public:
    BinaryValueImpl(NodePtr node, bool owner) : handle_(std::move(node), owner, true) {}

    bool IsValid() override { return handle_.valid(); }
    bool IsOwned() override { return handle_.owned(); }
    bool IsSame(CefRefPtr<CefBinaryValue> that) override {
        return that && (that.get() == this || handle_.Same(HandleOf(that)));
    }
    bool IsEqual(CefRefPtr<CefBinaryValue> that) override {
        return that && handle_.valid() && HandleOf(that).valid() &&
               Equal(handle_.node(), HandleOf(that).node());
    }
    CefRefPtr<CefBinaryValue> Copy() override {
        if (!handle_.valid()) return nullptr;
        return new BinaryValueImpl(Clone(handle_.node()), true);
    }
    size_t GetSize() override { return handle_.valid() ? handle_.node().bytes.size() : 0; }
    size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) override {
        if (!handle_.valid() || !buffer) return 0;
        const std::vector<unsigned char>& bytes = handle_.node().bytes;
        if (data_offset >= bytes.size()) return 0;
        const size_t count = std::min(buffer_size, bytes.size() - data_offset);
        std::memcpy(buffer, bytes.data() + data_offset, count);
        return count;
    }

    static Handle& HandleOf(CefRefPtr<CefBinaryValue> value) {
        return static_cast<BinaryValueImpl*>(value.get())->handle_;
    }

  private:
    Handle handle_;

    IMPLEMENT_REFCOUNTING(BinaryValueImpl);
};

class ListValueImpl;
class DictionaryValueImpl;

// A value of a container's entry: a reference for a list, dictionary or
// binary, else a copy.
CefRefPtr<CefValue> ValueOfEntry(const NodePtr& node, bool read_only);
CefRefPtr<CefListValue> ListReference(const NodePtr& node, bool read_only);
CefRefPtr<CefDictionaryValue> DictionaryReference(const NodePtr& node, bool read_only);

class ValueImpl : public CefValue {
  public:
    ValueImpl() : simple_(MakeNode(VTYPE_NULL)) {}
    explicit ValueImpl(NodePtr simple) : simple_(std::move(simple)) {}

    bool IsValid() override {
        if (binary_) return binary_->IsValid();
        if (dictionary_) return dictionary_->IsValid();
        if (list_) return list_->IsValid();
        return true;
    }
    bool IsOwned() override {
        if (binary_) return binary_->IsOwned();
        if (dictionary_) return dictionary_->IsOwned();
        if (list_) return list_->IsOwned();
        return false;
    }
    // Binary values are always read-only.
    bool IsReadOnly() override {
        if (binary_) return true;
        if (dictionary_) return dictionary_->IsReadOnly();
        if (list_) return list_->IsReadOnly();
        return false;
    }
    bool IsSame(CefRefPtr<CefValue> that) override {
        if (!that) return false;
        if (that.get() == this) return true;
        auto* other = static_cast<ValueImpl*>(that.get());
        if (binary_ && other->binary_) return binary_->IsSame(other->binary_);
        if (dictionary_ && other->dictionary_) return dictionary_->IsSame(other->dictionary_);
        if (list_ && other->list_) return list_->IsSame(other->list_);
        return false;
    }
    bool IsEqual(CefRefPtr<CefValue> that) override {
        if (!that) return false;
        const Node* mine = Entry();
        const Node* theirs = static_cast<ValueImpl*>(that.get())->Entry();
        return mine && theirs && Equal(*mine, *theirs);
    }
    CefRefPtr<CefValue> Copy() override {
        CefRefPtr<ValueImpl> copy = new ValueImpl();
        if (binary_) {
            copy->SetBinary(binary_->Copy());
        } else if (dictionary_) {
            copy->SetDictionary(dictionary_->Copy(false));
        } else if (list_) {
            copy->SetList(list_->Copy());
        } else {
            copy->simple_ = Clone(*simple_);
        }
        return copy;
    }
    CefValueType GetType() override {
        if (binary_) return VTYPE_BINARY;
        if (dictionary_) return VTYPE_DICTIONARY;
        if (list_) return VTYPE_LIST;
        return simple_->type;
    }
    bool GetBool() override { return Simple(VTYPE_BOOL) && simple_->b; }
    int GetInt() override { return Simple(VTYPE_INT) ? simple_->i : 0; }
    double GetDouble() override {
        if (Simple(VTYPE_DOUBLE)) return simple_->d;
        return Simple(VTYPE_INT) ? simple_->i : 0;
    }
    CefString GetString() override { return Simple(VTYPE_STRING) ? simple_->s : CefString(); }
    CefRefPtr<CefBinaryValue> GetBinary() override { return binary_; }
    CefRefPtr<CefDictionaryValue> GetDictionary() override { return dictionary_; }
    CefRefPtr<CefListValue> GetList() override { return list_; }

    bool SetNull() override { return SetSimple(MakeNode(VTYPE_NULL)); }
    bool SetBool(bool value) override {
        NodePtr node = MakeNode(VTYPE_BOOL);
        node->b = value;
        return SetSimple(node);
    }
    bool SetInt(int value) override {
        NodePtr node = MakeNode(VTYPE_INT);
        node->i = value;
        return SetSimple(node);
    }
    bool SetDouble(double value) override {
        NodePtr node = MakeNode(VTYPE_DOUBLE);
        node->d = value;
        return SetSimple(node);
    }
    bool SetString(const CefString& value) override {
        NodePtr node = MakeNode(VTYPE_STRING);
        node->s = value;
        return SetSimple(node);
    }
    bool SetBinary(CefRefPtr<CefBinaryValue> value) override {
        if (!value) return false;
        Clear();
        binary_ = value;
        return true;
    }
    bool SetDictionary(CefRefPtr<CefDictionaryValue> value) override {
        if (!value) return false;
        Clear();
        dictionary_ = value;
        return true;
    }
    bool SetList(CefRefPtr<CefListValue> value) override {
        if (!value) return false;
        Clear();
        list_ = value;
        return true;
    }

    // The entry to put into |container|: what a held list, dictionary or
    // binary gives up, else a copy of the simple value. Null when invalid.
    NodePtr TakeEntry(const Node* container);
    // After TakeEntry: a held list, dictionary or binary now refers to
    // |node|, the entry in the container.
    void ReferTo(const NodePtr& node) {
        if (node->type == VTYPE_BINARY) {
            binary_ = new BinaryValueImpl(node, false);
        } else if (node->type == VTYPE_DICTIONARY) {
            dictionary_ = DictionaryReference(node, false);
        } else if (node->type == VTYPE_LIST) {
            list_ = ListReference(node, false);
        }
    }

  private:
    bool Simple(CefValueType type) const {
        return !binary_ && !dictionary_ && !list_ && simple_->type == type;
    }
    bool SetSimple(NodePtr node) {
        Clear();
        simple_ = std::move(node);
        return true;
    }
    void Clear() {
        binary_ = nullptr;
        dictionary_ = nullptr;
        list_ = nullptr;
    }
    // The entry this value shows, or null when it is invalid.
    const Node* Entry();

    NodePtr simple_;
    CefRefPtr<CefBinaryValue> binary_;
    CefRefPtr<CefDictionaryValue> dictionary_;
    CefRefPtr<CefListValue> list_;

    IMPLEMENT_REFCOUNTING(ValueImpl);
};

// What a list and a dictionary share: typed access to the entries of one
// container entry, by index or by key.
template <typename Interface, typename Key>
class ContainerImpl : public Interface {
  public:
    ContainerImpl(NodePtr node, bool owner, bool read_only)
        : handle_(std::move(node), owner, read_only) {}

    bool IsValid() override { return handle_.valid(); }
    bool IsOwned() override { return handle_.owned(); }
    bool IsReadOnly() override { return handle_.read_only(); }
    bool IsSame(CefRefPtr<Interface> that) override {
        return that && (that.get() == this || handle_.Same(HandleOf(that)));
    }
    bool IsEqual(CefRefPtr<Interface> that) override {
        return that && handle_.valid() && HandleOf(that).valid() &&
               Equal(handle_.node(), HandleOf(that).node());
    }
    size_t GetSize() override {
        if (!handle_.valid()) return 0;
        return handle_.node().type == VTYPE_LIST ? handle_.node().list.size()
                                                 : handle_.node().dict.size();
    }
    CefValueType GetType(Key key) override {
        const NodePtr* entry = Find(key);
        return entry ? (*entry)->type : VTYPE_INVALID;
    }
    CefRefPtr<CefValue> GetValue(Key key) override {
        const NodePtr* entry = Find(key);
        return entry ? ValueOfEntry(*entry, handle_.read_only()) : nullptr;
    }
    bool GetBool(Key key) override {
        const NodePtr* entry = Find(key);
        return entry && (*entry)->type == VTYPE_BOOL && (*entry)->b;
    }
    int GetInt(Key key) override {
        const NodePtr* entry = Find(key);
        return entry && (*entry)->type == VTYPE_INT ? (*entry)->i : 0;
    }
    double GetDouble(Key key) override {
        const NodePtr* entry = Find(key);
        if (!entry) return 0;
        if ((*entry)->type == VTYPE_DOUBLE) return (*entry)->d;
        return (*entry)->type == VTYPE_INT ? (*entry)->i : 0;
    }
    CefString GetString(Key key) override {
        const NodePtr* entry = Find(key);
        return entry && (*entry)->type == VTYPE_STRING ? (*entry)->s : CefString();
    }
    CefRefPtr<CefBinaryValue> GetBinary(Key key) override {
        const NodePtr* entry = Find(key);
        if (!entry || (*entry)->type != VTYPE_BINARY) return nullptr;
        return new BinaryValueImpl(*entry, false);
    }
    CefRefPtr<CefDictionaryValue> GetDictionary(Key key) override {
        const NodePtr* entry = Find(key);
        if (!entry || (*entry)->type != VTYPE_DICTIONARY) return nullptr;
        return DictionaryReference(*entry, handle_.read_only());
    }
    CefRefPtr<CefListValue> GetList(Key key) override {
        const NodePtr* entry = Find(key);
        if (!entry || (*entry)->type != VTYPE_LIST) return nullptr;
        return ListReference(*entry, handle_.read_only());
    }

    bool SetValue(Key key, CefRefPtr<CefValue> value) override {
        if (!value || !handle_.writable()) return false;
        auto* impl = static_cast<ValueImpl*>(value.get());
        NodePtr entry = impl->TakeEntry(&handle_.node());
        if (!entry || !Put(key, entry)) return false;
        impl->ReferTo(entry);
        return true;
    }
    bool SetNull(Key key) override { return Put(key, MakeNode(VTYPE_NULL)); }
    bool SetBool(Key key, bool value) override {
        NodePtr node = MakeNode(VTYPE_BOOL);
        node->b = value;
        return Put(key, node);
    }
    bool SetInt(Key key, int value) override {
        NodePtr node = MakeNode(VTYPE_INT);
        node->i = value;
        return Put(key, node);
    }
    bool SetDouble(Key key, double value) override {
        NodePtr node = MakeNode(VTYPE_DOUBLE);
        node->d = value;
        return Put(key, node);
    }
    bool SetString(Key key, const CefString& value) override {
        NodePtr node = MakeNode(VTYPE_STRING);
        node->s = value;
        return Put(key, node);
    }
    bool SetBinary(Key key, CefRefPtr<CefBinaryValue> value) override {
        if (!value || !handle_.writable()) return false;
        return Put(key, BinaryValueImpl::HandleOf(value).Take(&handle_.node()));
    }
    bool SetDictionary(Key key, CefRefPtr<CefDictionaryValue> value) override;
    bool SetList(Key key, CefRefPtr<CefListValue> value) override;

    bool Remove(Key key) override {
        if (!handle_.writable() || !Find(key)) return false;
        Erase(key);
        return true;
    }
    bool Clear() override {
        if (!handle_.writable()) return false;
        Node& node = handle_.node();
        for (const NodePtr& child : node.list) LeaveTree(*child);
        for (const auto& entry : node.dict) LeaveTree(*entry.second);
        node.list.clear();
        node.dict.clear();
        return true;
    }

    static Handle& HandleOf(CefRefPtr<Interface> value) {
        return static_cast<ContainerImpl*>(value.get())->handle_;
    }

  protected:
    // The entry at |key|, or null.
    const NodePtr* Find(Key key);
    // Puts |entry| at |key| in place of what was there; false when read-only.
    bool Put(Key key, NodePtr entry);
    void Erase(Key key);

    Handle handle_;
};

template <>
const NodePtr* ContainerImpl<CefListValue, size_t>::Find(size_t index) {
    if (!handle_.valid() || index >= handle_.node().list.size()) return nullptr;
    return &handle_.node().list[index];
}

// A list grows to take an entry past its end, with nulls in between.
template <>
bool ContainerImpl<CefListValue, size_t>::Put(size_t index, NodePtr entry) {
    if (!entry || !handle_.writable()) return false;
    std::vector<NodePtr>& list = handle_.node().list;
    while (list.size() <= index) list.push_back(MakeNode(VTYPE_NULL));
    LeaveTree(*list[index]);
    list[index] = std::move(entry);
    return true;
}

template <>
void ContainerImpl<CefListValue, size_t>::Erase(size_t index) {
    std::vector<NodePtr>& list = handle_.node().list;
    LeaveTree(*list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

template <>
const NodePtr* ContainerImpl<CefDictionaryValue, const CefString&>::Find(const CefString& key) {
    if (!handle_.valid()) return nullptr;
    auto it = handle_.node().dict.find(key.ToString());
    return it == handle_.node().dict.end() ? nullptr : &it->second;
}

template <>
bool ContainerImpl<CefDictionaryValue, const CefString&>::Put(const CefString& key, NodePtr entry) {
    if (!entry || !handle_.writable()) return false;
    NodePtr& slot = handle_.node().dict[key.ToString()];
    if (slot) LeaveTree(*slot);
    slot = std::move(entry);
    return true;
}

template <>
void ContainerImpl<CefDictionaryValue, const CefString&>::Erase(const CefString& key) {
    auto it = handle_.node().dict.find(key.ToString());
    LeaveTree(*it->second);
    handle_.node().dict.erase(it);
}

class ListValueImpl : public ContainerImpl<CefListValue, size_t> {
  public:
    using ContainerImpl::ContainerImpl;

    CefRefPtr<CefListValue> Copy() override {
        if (!handle_.valid()) return nullptr;
        return new ListValueImpl(Clone(handle_.node()), true, false);
    }
    bool SetSize(size_t size) override {
        if (!handle_.writable()) return false;
        std::vector<NodePtr>& list = handle_.node().list;
        for (size_t i = size; i < list.size(); ++i) LeaveTree(*list[i]);
        if (size < list.size()) list.resize(size);
        while (list.size() < size) list.push_back(MakeNode(VTYPE_NULL));
        return true;
    }
    void MakeReadOnly() { handle_.MakeReadOnly(); }
    // The list leaves its owner, as a sent message's arguments do: an owning
    // list and every reference into it become invalid.
    void Detach() {
        NodePtr taken = handle_.Take(nullptr);
        if (taken && !handle_.valid()) LeaveTree(*taken);
    }

  private:
    IMPLEMENT_REFCOUNTING(ListValueImpl);
};

class DictionaryValueImpl : public ContainerImpl<CefDictionaryValue, const CefString&> {
  public:
    using ContainerImpl::ContainerImpl;

    CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override {
        if (!handle_.valid()) return nullptr;
        NodePtr copy = Clone(handle_.node());
        if (exclude_empty_children) DropEmptyChildren(*copy);
        return new DictionaryValueImpl(copy, true, false);
    }
    bool HasKey(const CefString& key) override { return Find(key) != nullptr; }
    bool GetKeys(KeyList& keys) override {
        if (!handle_.valid()) return false;
        for (const auto& entry : handle_.node().dict) keys.push_back(entry.first);
        return true;
    }

  private:
    // Removes empty dictionaries and lists below |node|, deepest first.
    static void DropEmptyChildren(Node& node) {
        for (auto it = node.dict.begin(); it != node.dict.end();) {
            Node& child = *it->second;
            if (child.type == VTYPE_DICTIONARY) DropEmptyChildren(child);
            const bool empty = (child.type == VTYPE_DICTIONARY && child.dict.empty()) ||
                               (child.type == VTYPE_LIST && child.list.empty());
            it = empty ? node.dict.erase(it) : std::next(it);
        }
    }

    IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

template <typename Interface, typename Key>
bool ContainerImpl<Interface, Key>::SetDictionary(Key key, CefRefPtr<CefDictionaryValue> value) {
    if (!value || !handle_.writable()) return false;
    return Put(key, DictionaryValueImpl::HandleOf(value).Take(&handle_.node()));
}

template <typename Interface, typename Key>
bool ContainerImpl<Interface, Key>::SetList(Key key, CefRefPtr<CefListValue> value) {
    if (!value || !handle_.writable()) return false;
    return Put(key, ListValueImpl::HandleOf(value).Take(&handle_.node()));
}

CefRefPtr<CefListValue> ListReference(const NodePtr& node, bool read_only) {
    return new ListValueImpl(node, false, read_only);
}

CefRefPtr<CefDictionaryValue> DictionaryReference(const NodePtr& node, bool read_only) {
    return new DictionaryValueImpl(node, false, read_only);
}

CefRefPtr<CefValue> ValueOfEntry(const NodePtr& node, bool read_only) {
    CefRefPtr<ValueImpl> value = new ValueImpl();
    if (node->type == VTYPE_BINARY) {
        value->SetBinary(new BinaryValueImpl(node, false));
    } else if (node->type == VTYPE_DICTIONARY) {
        value->SetDictionary(DictionaryReference(node, read_only));
    } else if (node->type == VTYPE_LIST) {
        value->SetList(ListReference(node, read_only));
    } else {
        return new ValueImpl(Clone(*node));
    }
    return value;
}

NodePtr ValueImpl::TakeEntry(const Node* container) {
    if (binary_) return BinaryValueImpl::HandleOf(binary_).Take(container);
    if (dictionary_) return DictionaryValueImpl::HandleOf(dictionary_).Take(container);
    if (list_) return ListValueImpl::HandleOf(list_).Take(container);
    return Clone(*simple_);
}

const Node* ValueImpl::Entry() {
    if (!IsValid()) return nullptr;
    if (binary_) return &BinaryValueImpl::HandleOf(binary_).node();
    if (dictionary_) return &DictionaryValueImpl::HandleOf(dictionary_).node();
    if (list_) return &ListValueImpl::HandleOf(list_).node();
    return simple_.get();
}

}  // namespace

void SetListReadOnly(CefRefPtr<CefListValue> list) {
    static_cast<ListValueImpl*>(list.get())->MakeReadOnly();
}

void DetachList(CefRefPtr<CefListValue> list) { static_cast<ListValueImpl*>(list.get())->Detach(); }

}  // namespace cef_standin

CefRefPtr<CefValue> CefValue::Create() { return new cef_standin::ValueImpl(); }

CefRefPtr<CefBinaryValue> CefBinaryValue::Create(const void* data, size_t data_size) {
    if (!data || data_size == 0) return nullptr;
    cef_standin::NodePtr node = cef_standin::MakeNode(VTYPE_BINARY);
    const auto* bytes = static_cast<const unsigned char*>(data);
    node->bytes.assign(bytes, bytes + data_size);
    return new cef_standin::BinaryValueImpl(node, true);
}

CefRefPtr<CefListValue> CefListValue::Create() {
    return new cef_standin::ListValueImpl(cef_standin::MakeNode(VTYPE_LIST), true, false);
}

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
    return new cef_standin::DictionaryValueImpl(cef_standin::MakeNode(VTYPE_DICTIONARY), true,
                                                false);
}
