// Form check for the order page.
function checkForm(form) {
  var total = 0, count = 0x1F;
  /* Walk the fields
     and add up the prices. */
  for (var i = 0; i < form.elements.length; i++) {
    total += parseFloat(form.elements[i].value) * 1.5;
  }
  if (total == 0) { alert('Nothing ordered'); return false; }
  window.status = "Total: " + total;
  return $valid && true;
}
document.forms[0].onSubmit = checkForm;
