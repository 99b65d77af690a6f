#pragma once
// A list that threads hand values through without a lock: any thread pushes, one thread takes
// everything pushed so far. Nobody waits on anybody, which matters where one side runs niced and
// may be kept off its core for long: a mutex it held would hold the other side too.

#include <atomic>
#include <utility>

template <typename T>
class CHandOffList {
public:
    struct Node {
        T value;
        Node* next = nullptr;
    };

    CHandOffList() = default;
    // Frees what is left: by then nobody pushes any more.
    ~CHandOffList() { Free(TakeAll()); }
    CHandOffList(const CHandOffList&) = delete;
    CHandOffList& operator=(const CHandOffList&) = delete;

    // The node is allocated by the calling thread.
    void Push(T value) { PushNode(new Node{std::move(value)}); }
    void PushNode(Node* node) {
        node->next = m_top.load(std::memory_order_relaxed);
        while (!m_top.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
        }
    }
    // Everything pushed so far, oldest first, as a chain the caller owns.
    Node* TakeAll() {
        Node* newest = m_top.exchange(nullptr, std::memory_order_acquire);
        Node* oldest = nullptr;
        while (newest) {
            Node* next = newest->next;
            newest->next = oldest;
            oldest = newest;
            newest = next;
        }
        return oldest;
    }
    static void Free(Node* chain) {
        while (chain) {
            Node* next = chain->next;
            delete chain;
            chain = next;
        }
    }

private:
    std::atomic<Node*> m_top{nullptr};
};
