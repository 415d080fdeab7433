/* A first-in first-out queue of owned elements, used for stop
   notifications and for the events of the event loop.  Misuse is an
   internal error.  */
#ifndef KEZSTUB_QUEUE_H
#define KEZSTUB_QUEUE_H

#include "utils.h"

#include <cstddef>

template <typename T> class event_queue
{
  struct element
  {
    T *value;
    element *next;
  };

public:
  /* FREE_ELEMENT releases one element; none means plain delete.  */
  explicit event_queue (void (*free_element) (T *) = nullptr)
      : m_free (free_element)
  {
  }

  ~event_queue ()
  {
    clear ();
  }

  event_queue (const event_queue &) = delete;
  event_queue &operator= (const event_queue &) = delete;

  void
  enqueue (T *value)
  {
    element *e = new element{ value, nullptr };
    if (m_tail != nullptr)
      m_tail->next = e;
    else
      m_head = e;
    m_tail = e;
    m_length++;
  }

  T *
  dequeue ()
  {
    stub_assert_as (m_head != nullptr, "dequeue", "q->head != NULL");
    element *e = m_head;
    T *value = e->value;
    m_head = e->next;
    if (m_head == nullptr)
      m_tail = nullptr;
    delete e;
    m_length--;
    return value;
  }

  T *
  peek () const
  {
    stub_assert_as (m_head != nullptr, "peek", "q->head != NULL");
    return m_head->value;
  }

  bool
  empty () const
  {
    return m_head == nullptr;
  }
  size_t
  length () const
  {
    return m_length;
  }

  /* Calls VISIT for every element in order.  VISIT returns false to stop
     and may ask for the element it was given to be removed (and freed) by
     setting *REMOVE.  */
  template <typename Visit>
  void
  iterate (Visit &&visit)
  {
    element *prev = nullptr;
    for (element *e = m_head; e != nullptr;)
      {
	element *next = e->next;
	bool remove = false;
	bool go_on = visit (e->value, &remove);
	if (remove)
	  {
	    if (prev != nullptr)
	      prev->next = next;
	    else
	      m_head = next;
	    if (m_tail == e)
	      m_tail = prev;
	    free_value (e->value);
	    delete e;
	    m_length--;
	  }
	else
	  prev = e;
	if (!go_on)
	  break;
	e = next;
      }
  }

  void
  clear ()
  {
    while (m_head != nullptr)
      free_value (dequeue ());
  }

  void
  free_value (T *value)
  {
    if (m_free != nullptr)
      m_free (value);
    else
      delete value;
  }

private:
  element *m_head = nullptr;
  element *m_tail = nullptr;
  size_t m_length = 0;
  void (*m_free) (T *);
};

#endif
