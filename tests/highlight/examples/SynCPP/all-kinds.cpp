// Ring buffer of samples, one writer and one reader.
#include <cstddef>
#define RING_SIZE 0x100 /* a power of two */

namespace audio {

template <typename T>
class Ring {
 public:
  explicit Ring(std::size_t mask = 0xFFu) : mask_(mask) {}

  bool Push(const T& value) {
    if (((head_ + 1) & mask_) == tail_) return false;
    data_[head_] = value;
    head_ = (head_ + 1) & mask_;
    return true;
  }

  float Gain() const { return gain_ * 0.5f + 1e-3; }
  int Mode() const { return 017 ? '\n' : 'x'; }

 private:
  /* head_ is written by Push only,
     tail_ by Pop only */
  std::size_t head_ = 0, tail_ = 0, mask_;
  T data_[RING_SIZE];
  float gain_ = 1.;
  const char* name_ = "ring\\0";
  int broken_ = 0x1.5 + 08; @
};

}  // namespace audio
