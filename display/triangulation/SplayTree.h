#pragma once

#include <cstdint>
#include <vector>

// A node of the sweep status: an edge pointer and two children. Nodes hold no key of their own: the
// tree is ordered by the key field of the edge each node points at.
template <class T, class KeyType>
struct BTreeNode {
    T data {};
    BTreeNode* left = nullptr;
    BTreeNode* right = nullptr;
};

// Self-adjusting search tree over edge pointers ordered by their key fields (top-down splaying). Keys are
// refreshed in place by the sweep without reordering the tree. The splay step works through one scratch
// header node shared by every tree of the process, so trees are used from one thread at a time.
template <class T, class KeyType>
class SplayTree {
public:
    using Node = BTreeNode<T, KeyType>;

    SplayTree() = default;
    ~SplayTree() { Clear(); }
    SplayTree(const SplayTree&) = delete;
    SplayTree& operator=(const SplayTree&) = delete;

    bool IsEmpty() const { return m_root == nullptr; }
    Node* Root() const { return m_root; }
    std::uint64_t Size() const { return m_size; }

    // Inserts e. A key equal to one in the tree is moved up by 1e-7 (then 1e-6, 1e-5, ... while the step
    // is lost to rounding) and the insertion starts again with the moved key, stored in the edge. False,
    // with nothing inserted, when the key is not finite or cannot be moved apart (the step would pass
    // both 1 and the key's magnitude).
    bool Insert(const T& e)
    {
        if (m_root == nullptr) {
            m_root = new Node { e, nullptr, nullptr };
            ++m_size;
            return true;
        }
        // Every restart passes a key of the tree: at most one per node.
        for (std::uint64_t attempt = 0; attempt <= m_size; ++attempt) {
            const KeyType key = e->key;
            if (!(key - key == 0))
                return false; // infinite or NaN
            splay(key, m_root);
            const KeyType rootKey = m_root->data->key;
            if (rootKey > key) {
                m_root = new Node { e, m_root->left, m_root };
                m_root->right->left = nullptr;
                ++m_size;
                return true;
            }
            if (rootKey < key) {
                m_root = new Node { e, m_root, m_root->right };
                m_root->left->right = nullptr;
                ++m_size;
                return true;
            }
            if (!Nudge(e->key))
                return false;
        }
        return false;
    }

    // Removes the node whose key equals key exactly (the edge is not freed); nothing when there is none.
    void Remove(const KeyType& key)
    {
        if (m_root == nullptr)
            return;
        splay(key, m_root);
        if (!(m_root->data->key == key))
            return;
        Node* old = m_root;
        if (old->left == nullptr) {
            m_root = old->right;
        } else {
            m_root = old->left;
            splay(key, m_root);
            // In an ordered tree the new root has no right child; the sweep refreshes keys without
            // reordering, so the old right subtree goes below the rightmost node to keep every node.
            Node* rightmost = m_root;
            while (rightmost->right != nullptr)
                rightmost = rightmost->right;
            rightmost->right = old->right;
        }
        delete old;
        --m_size;
    }

    // The node of greatest key below x, or null.
    Node* MaxBelow(const KeyType& x)
    {
        if (m_root == nullptr)
            return nullptr;
        splay(x, m_root);
        if (m_root->data->key < x)
            return m_root;
        Node* node = m_root->left;
        while (node != nullptr && node->right != nullptr)
            node = node->right;
        return node;
    }

    // Calls f(node, y) on every node of the subtree in key order, without recursion (the tree can be a
    // long path).
    template <class F>
    void InOrder(F f, Node* node, double y)
    {
        std::vector<Node*> stack;
        while (node != nullptr || !stack.empty()) {
            while (node != nullptr) {
                stack.push_back(node);
                node = node->left;
            }
            node = stack.back();
            stack.pop_back();
            f(node, y);
            node = node->right;
        }
    }

    // Top-down splay at key: afterwards root is the node where the search for key ended.
    static void splay(const KeyType& key, Node*& root)
    {
        if (root == nullptr)
            return;
        Node& header = s_header;
        header.left = header.right = nullptr;
        Node* leftMax = &header;
        Node* rightMin = &header;
        Node* t = root;
        for (;;) {
            if (key < t->data->key) {
                if (t->left == nullptr)
                    break;
                if (key < t->left->data->key) {
                    Node* y = t->left; // rotate right
                    t->left = y->right;
                    y->right = t;
                    t = y;
                    if (t->left == nullptr)
                        break;
                }
                rightMin->left = t; // link right
                rightMin = t;
                t = t->left;
            } else if (key > t->data->key) {
                if (t->right == nullptr)
                    break;
                if (key > t->right->data->key) {
                    Node* y = t->right; // rotate left
                    t->right = y->left;
                    y->left = t;
                    t = y;
                    if (t->right == nullptr)
                        break;
                }
                leftMax->right = t; // link left
                leftMax = t;
                t = t->right;
            } else {
                break;
            }
        }
        leftMax->right = t->left;
        rightMin->left = t->right;
        t->left = header.right;
        t->right = header.left;
        root = t;
    }

    // Frees every node (not the edges).
    void Clear()
    {
        std::vector<Node*> stack;
        if (m_root != nullptr)
            stack.push_back(m_root);
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            if (node->left != nullptr)
                stack.push_back(node->left);
            if (node->right != nullptr)
                stack.push_back(node->right);
            delete node;
        }
        m_root = nullptr;
        m_size = 0;
    }

private:
    // Moves key up until it shows: steps of 1e-7, then each ten times the last while the key changed by
    // no more than 1e-10. False once the step passes both 1 and the key's magnitude.
    static bool Nudge(KeyType& key)
    {
        const KeyType old = key;
        const KeyType magnitude = old < 0 ? -old : old;
        KeyType step = 1e-7;
        key += step;
        for (;;) {
            const KeyType moved = key - old;
            if (moved > 1e-10 || moved < -1e-10)
                return true;
            step *= 10;
            if (step > 1 && step > magnitude)
                return false;
            key += step;
        }
    }

    Node* m_root = nullptr;
    std::uint64_t m_size = 0;
    inline static Node s_header {};
};
