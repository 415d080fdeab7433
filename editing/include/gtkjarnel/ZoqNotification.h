/* The notification record the editing widget delivers with its
 * "javek-notify" signal.  A sender starts from an all-zero record, so a
 * field that a notification does not use reads 0.
 * The header compiles as C and as C++. */
#ifndef JARNEL_ZOQ_NOTIFICATION_H
#define JARNEL_ZOQ_NOTIFICATION_H

#ifdef __cplusplus
extern "C" {
#endif

/* Declared here so the header needs no GTK include. */
struct _GtkWidget;

typedef struct {
  struct _GtkWidget *sourceWidget; /* the widget that sends it */
  unsigned long sourceId;          /* its control identifier */
  int code;                        /* 2000 to 2027 */
  int position;
  int character; /* character added, or key code */
  int modifiers; /* 1 shift, 2 ctrl, 4 alt */
  int modificationFlags;
  const char *text; /* valid during the emission only */
  int length;
  int lineDelta;
  int message; /* recorded message and its words */
  unsigned long wParam;
  long lParam;
  int line;
  int foldLevelNew;
  int foldLevelOld;
  int margin;
  int listId;
  int x;
  int y;
  int changeToken;
  int annotationLineDelta;
  int updateFlags;
} ZoqNotification;

#ifdef __cplusplus
}
#endif

#endif
