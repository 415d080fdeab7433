/* A non-owning reference to something callable, cheap to pass by value.
   The referenced callable must outlive the call it is passed to.  */
#ifndef KEZ_COMMON_FUNCTION_VIEW_H
#define KEZ_COMMON_FUNCTION_VIEW_H

#include <type_traits>
#include <utility>

template <typename Signature> class function_view;

template <typename Res, typename... Args> class function_view<Res (Args...)>
{
public:
  template <typename Callable, typename = std::enable_if_t<!std::is_same_v<
				 std::decay_t<Callable>, function_view>>>
  function_view (Callable &&callable) noexcept
      : m_object (const_cast<void *> (static_cast<const void *> (&callable))),
	m_invoke ([] (void *object, Args... args) -> Res {
	  return (*static_cast<std::remove_reference_t<Callable> *> (object)) (
	    std::forward<Args> (args)...);
	})
  {
  }

  Res
  operator() (Args... args) const
  {
    return m_invoke (m_object, std::forward<Args> (args)...);
  }

private:
  void *m_object;
  Res (*m_invoke) (void *, Args...);
};

#endif
