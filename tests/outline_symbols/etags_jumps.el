;; Emacs's own etags reader, in batch: visits the TAGS file $TAGS and for each name in $NAMES
;; (space separated) writes "name file:line" for every definition xref's etags backend finds,
;; or "name none", to $OUT.
(visit-tags-table (getenv "TAGS") t)
(let ((lines '()))
  (dolist (name (split-string (getenv "NAMES")))
    (let ((found (xref-backend-definitions 'etags name)))
      (unless found (push (concat name " none") lines))
      (dolist (item found)
        (let ((marker (xref-location-marker (xref-item-location item))))
          (with-current-buffer (marker-buffer marker)
            (save-excursion
              (goto-char marker)
              (push (format "%s %s:%d" name (file-name-nondirectory (buffer-file-name))
                            (line-number-at-pos))
                    lines)))))))
  (with-temp-file (getenv "OUT")
    (insert (mapconcat #'identity (nreverse lines) "\n") "\n")))
(kill-emacs 0)
